// SPDX-License-Identifier: GPL-3.0-or-later
// A notice box of the result screens.
#include "results/notice_box.h"

#include "console/console.h"
#include "console/screen_kit.h"

namespace tarvelin {

// The notice box's colours.
constexpr ColourPair kNotice{Yellow, Red};
constexpr ColourPair kAfterNotice{BrightWhite, Blue};

void DrawNoticeBox(int top, std::size_t width, const std::vector<std::string>& lines) {
    const int left = (80 - static_cast<int>(width)) / 2 + 1;
    SetColour(kNotice);
    int row = top;
    for (std::string line : lines) {
        line.resize(width, ' ');
        PrintAt(row++, left, line);
    }
    DrawShadow(top, left, row - 1, left + static_cast<int>(width) - 1);
    SetColour(kAfterNotice);
}

}  // namespace tarvelin
