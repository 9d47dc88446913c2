// SPDX-License-Identifier: GPL-3.0-or-later
// After a first key, waits for a key while a five-second timer counts, as a
// timed question does, and says whether the key came before the time was out;
// then lets a second pass on the clock and ends.
#include "console/console.h"
#include "console/screen_kit.h"

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] {
        using namespace tarvelin;
        ClearScreen();
        // A first key starts the timer, so that the typist can ask for its holds first.
        PrintLine("ready");
        WaitForKey();
        bool late = false;
        OnTimer(5, [&late] { late = true; });
        SetTimerTrap(TrapState::On);
        WaitForKey();
        SetTimerTrap(TrapState::Off);
        PrintLine(late ? "late" : "in time");
        SleepSeconds(1);
        PrintLine("done");
    });
}
