// SPDX-License-Identifier: GPL-3.0-or-later
// Waits for a key while a one-second timer counts, as a timed question does,
// and says whether the key came before the second was out; then lets a
// second pass on the clock and ends.
#include "console/console.h"
#include "console/screen_kit.h"

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] {
        using namespace tarvelin;
        ClearScreen();
        bool late = false;
        OnTimer(1, [&late] { late = true; });
        SetTimerTrap(TrapState::On);
        PrintLine("ready");
        WaitForKey();
        SetTimerTrap(TrapState::Off);
        PrintLine(late ? "late" : "in time");
        SleepSeconds(1);
        PrintLine("done");
    });
}
