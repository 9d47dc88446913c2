// SPDX-License-Identifier: GPL-3.0-or-later
// Shows each key it reads, one per row, then pauses and flushes the keyboard
// before it waits for the next, as many screens do; ends after five keys.
#include <string>

#include "console/console.h"
#include "console/screen_kit.h"

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] {
        using namespace tarvelin;
        ClearScreen();
        PrintLine("ready");
        for (int shown = 0; shown < 5; ++shown) {
            FlushKeys();
            PrintLine(WaitForKey().Text());
            SleepSeconds(0.5);  // a key typed now would be flushed
        }
    });
}
