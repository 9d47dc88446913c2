// SPDX-License-Identifier: GPL-3.0-or-later
// The screen drawn for a screen reader or a braille display: whether it is,
// and the item in focus that the terminal's cursor then stands on.
#include <string>
#include <string_view>

#include "console_state.h"
#include "operation.h"
#include "screen_internal.h"

namespace tarvelin {

bool ScreenReaderMode() { return Block().display.screenReader != 0; }

void SetScreenReaderMode(bool on) {
    RunOperation([&] {
        Display& d = Block().display;
        if ((d.screenReader != 0) == on) return;
        d.screenReader = on ? 1 : 0;
        if (!on) d.focusRow = d.focusColumn = 0;
        Con().link->Changed();
    });
}

void SetFocus(int row, int column) {
    RunOperation([&] {
        Display& d = Block().display;
        // Without a reader the cursor stays where the program's screens put it.
        if (d.screenReader == 0) return;
        Check(row >= 1 && row <= kScreenRows && column >= 1 && column <= d.width);
        if (d.focusRow == row && d.focusColumn == column) return;
        d.focusRow = static_cast<uint8_t>(row);
        d.focusColumn = static_cast<uint8_t>(column);
        Con().link->Changed();
    });
}

bool FocusOnText(std::string_view text) {
    return RunOperation([&] {
        Display& d = Block().display;
        if (d.screenReader == 0 || text.empty()) return false;
        const bool graphics = d.mode == DisplayMode::Graphics;
        for (int row = kScreenRows; row >= 1; --row) {
            std::string line;
            for (int column = 1; column <= d.width; ++column) {
                line += static_cast<char>(
                    graphics ? d.graphics[d.activePage % kGraphicsPages].text[row - 1][column - 1].character
                             : d.text[d.activePage % kTextPages].cells[row - 1][column - 1].character);
            }
            const size_t at = line.rfind(text);
            if (at == std::string::npos) continue;
            d.focusRow = static_cast<uint8_t>(row);
            d.focusColumn = static_cast<uint8_t>(at + 1);
            Con().link->Changed();
            return true;
        }
        return false;
    });
}

void ForgetFocus() {
    Display& d = Block().display;
    if (d.focusRow == 0) return;
    d.focusRow = d.focusColumn = 0;
    Con().link->Changed();
}

}  // namespace tarvelin
