// SPDX-License-Identifier: GPL-3.0-or-later
// tarvelin.exe: the drill program.
#include "console/console.h"
#include "mainflow/main_loop.h"

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] { tarvelin::RunDrillProgram(); });
}
