// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the handoff word that the program before it stored.
#include "console/console.h"

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] {
        using namespace tarvelin;
        Locate(1, 1);
        PrintText("handoff word" + NumberText(LoadHandoffWord()));
    });
}
