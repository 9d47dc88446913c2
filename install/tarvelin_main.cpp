// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/tarvelin_command.h"

// Passes argv whole, because the command looks for its option at argv[1].
int main(int argc, char** argv) { return tarvelin::RunTarvelinCommand(argc, argv); }
