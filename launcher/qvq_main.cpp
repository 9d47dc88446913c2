// SPDX-License-Identifier: GPL-3.0-or-later
// qvq: the program the user starts.
#include "console/console.h"
#include "launcher/launcher.h"

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] { tarvelin::RunLauncher(); });
}
