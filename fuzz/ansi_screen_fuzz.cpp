// SPDX-License-Identifier: GPL-3.0-or-later
// Prepared screens: any file reads into cells of the PC palette with the cursor
// on the screen, and draws without fault.
#include "fuzz/fuzz_support.h"
#include "utilities/fla/ansi_screen.h"
#include "utilities/fla/screen_display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    AttachFuzzMachine();
    AnsiScreen screen = ParseAnsiScreen(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_REQUIRE(screen.cursorRow >= 1 && screen.cursorRow <= screen.rows);
    FUZZ_REQUIRE(screen.cursorColumn >= 1 && screen.cursorColumn <= kAnsiScreenColumns);
    for (const auto& row : screen.cells) {
        for (const AnsiCell& cell : row) {
            FUZZ_REQUIRE(cell.foreground < 32 && cell.background < 8);
        }
    }
    ShowAnsiScreen(screen);
    return 0;
}
