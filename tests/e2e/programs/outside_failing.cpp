// SPDX-License-Identifier: GPL-3.0-or-later
// outside_failing: an outside program that meets an error no handler takes.
#include "console/console.h"

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] { tarvelin::Locate(99, 1); });
}
