// SPDX-License-Identifier: GPL-3.0-or-later
// Prepared screens: ANSI-art files (code-page-437 bytes with the ANSI.SYS escapes)
// read into the cells they draw.
//
// Understood: ESC[row;colH and ESC[row;colf, ESC[nA/B/C/D, ESC[s and ESC[u,
// ESC[2J (blanks the screen, cursor home), ESC[K (blanks to the end of the row),
// SGR 0 reset, 1 bright, 5 blink, 7 reverse, 22/25/27 their ends, 30-37, 39, 40-47,
// 49; CR, LF (one row down), BS, TAB; SUB ends the file (a SAUCE record after it
// is not read). Other escapes are passed over whole. Any other byte is a glyph.
//
// The screen is 24 rows: row 25 belongs to the program that shows the screen
// (the help pager draws its key bar there), so positions below row 24 are held
// on row 24, and nothing ever scrolls. A file whose SAUCE record gives 25 lines
// paints row 25 too, and then row 25 is its last. Wrapping is deferred, as on a
// terminal: after column 80 the next glyph goes to column 1 of the next row, and
// past the end of the last row glyphs are dropped.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tarvelin {

constexpr int kAnsiScreenRows = 24;
constexpr int kAnsiFullScreenRows = 25;
constexpr int kAnsiScreenColumns = 80;

struct AnsiCell {
    uint8_t character = ' ';
    uint8_t foreground = 7;  // PC palette 0-15, plus 16 when blinking
    uint8_t background = 0;  // PC palette 0-7
    bool drawn = false;      // false: the screen leaves this cell as it finds it
};

struct AnsiScreen {
    std::array<std::array<AnsiCell, kAnsiScreenColumns>, kAnsiFullScreenRows> cells{};
    int rows = kAnsiScreenRows;  // kAnsiFullScreenRows where the SAUCE record says so
    int cursorRow = 1;           // where the file left the cursor
    int cursorColumn = 1;
};

AnsiScreen ParseAnsiScreen(std::string_view bytes);

}  // namespace tarvelin
