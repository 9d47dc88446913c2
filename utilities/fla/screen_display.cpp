// SPDX-License-Identifier: GPL-3.0-or-later
// A prepared screen drawn as runs of same-coloured cells: one Locate, SetColour
// and PrintText each. A run never passes the end of its row, so nothing wraps or
// scrolls.
#include "utilities/fla/screen_display.h"

#include <string>

#include "console/console.h"

namespace tarvelin {

void ShowAnsiScreen(const AnsiScreen& screen) {
    for (int row = 1; row <= screen.rows; ++row) {
        const auto& cells = screen.cells[row - 1];
        int column = 1;
        while (column <= kAnsiScreenColumns) {
            const AnsiCell& first = cells[column - 1];
            if (!first.drawn) {
                ++column;
                continue;
            }
            int start = column;
            std::string run;
            while (column <= kAnsiScreenColumns) {
                const AnsiCell& cell = cells[column - 1];
                if (!cell.drawn || cell.foreground != first.foreground || cell.background != first.background) break;
                run += static_cast<char>(cell.character);
                ++column;
            }
            Locate(row, start);
            SetColour(first.foreground, first.background);
            PrintText(run);
        }
    }
    Locate(screen.cursorRow, screen.cursorColumn);
}

}  // namespace tarvelin
