// SPDX-License-Identifier: GPL-3.0-or-later
// Stores the handoff word, tries a program that is not there, then hands over
// to handoff_second.exe.
#include "console/console.h"

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] {
        using namespace tarvelin;
        int failed = 0;
        OnError([&failed](int number) {
            failed = number;
            return ResumeNext();
        });
        ClearScreen();
        StoreHandoffWord(16342);
        RunProgram("no_such_program.exe");
        Locate(2, 1);
        PrintText("missing program: error" + NumberText(failed));
        RunProgram("handoff_second.exe");
        Locate(3, 1);
        PrintText("handoff_second.exe did not start: error" + NumberText(failed));
    });
}
