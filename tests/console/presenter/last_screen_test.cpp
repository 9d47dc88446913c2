// SPDX-License-Identifier: GPL-3.0-or-later
// The last screen as the text left on the terminal's normal screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/machine/machine_block.h"
#include "console/presenter/last_screen.h"

namespace tarvelin {
namespace {

// Each case writes code page 437 bytes as cells onto page 1 of a fresh machine block's display,
// then compares what LastScreenText returns with a UTF-8 string. The display mode decides whether
// the cells go into the text page or into the text kept beside a graphics page. Page 0 holds a
// stray X in both places, so reading the wrong page shows up in the result.
struct Put {
    int row, column;    // 0-based
    // Written by size, not up to a zero byte, so a case with code 0 must give the length itself,
    // as CodePage437 does.
    std::string codes;  // code page 437
};

struct LastScreenCase {
    const char* id;
    const char* name;
    DisplayMode mode;
    int width;
    std::vector<Put> puts;
    std::string expected;
};

void PrintTo(const LastScreenCase& c, std::ostream* out) { *out << c.name; }
// GoogleTest accepts just letters, digits and underscores here, and no duplicates, so the
// free-form name cannot serve.
std::string CaseId(const ::testing::TestParamInfo<LastScreenCase>& param) { return param.param.id; }

class LastScreen : public ::testing::TestWithParam<LastScreenCase> {};

TEST_P(LastScreen, IsTheTextOfTheVisiblePage) {
    const LastScreenCase& c = GetParam();
    auto block = std::make_unique<MachineBlock>();
    InitialiseMachineBlock(*block);
    Display& display = block->display;
    display.mode = c.mode;
    display.width = static_cast<uint8_t>(c.width);
    display.visiblePage = 1;
    display.activePage = 1;
    // Something on a page that is not shown must not come out.
    display.text[0].cells[0][0] = Cell{'X', 0x07};
    display.graphics[0].text[0][0] = Cell{'X', 0x07};
    for (const Put& put : c.puts) {
        for (size_t i = 0; i < put.codes.size(); ++i) {
            // Plain char may be signed; the cast keeps codes such as 0xC9 above 127. The attribute
            // must leave no trace in the text.
            const Cell cell{static_cast<uint8_t>(put.codes[i]), 0x1E};
            if (c.mode == DisplayMode::Graphics) {
                // No pixels are drawn, so the expected text can come from these cells alone.
                display.graphics[1].text[put.row][put.column + i] = cell;
            } else {
                display.text[1].cells[put.row][put.column + i] = cell;
            }
        }
    }
    EXPECT_EQ(LastScreenText(display), c.expected);
}

// In CodePage437, row 0's newline is followed by 23 for the empty rows 1 to 23. Row 24 then has 79
// blanks, the last being code 0 at column 78, before the block at column 79.
INSTANTIATE_TEST_SUITE_P(
    Pages, LastScreen,
    ::testing::Values(
        LastScreenCase{"ErrorScreen",
                       "an error screen: outer blank rows dropped, inner kept, no trailing blanks",
                       DisplayMode::Text,
                       80,
                       {{9, 9, "This file is missing.   "}, {10, 12, "QV-Rwrds.{E}"}, {12, 9, "Re-install."}},
                       "         This file is missing.\n            QV-Rwrds.{E}\n\n         Re-install.\n"},
        LastScreenCase{"CodePage437",
                       "code page 437 as UTF-8; 0 and 255 are blanks",
                       DisplayMode::Text,
                       80,
                       {{0, 0, "\xC9\xCD\xBB \x01\x82\xFB\xFF\xFF"}, {24, 78, std::string("\0\xDB", 2)}},
                       "╔═╗ ☺é√\n" + std::string(23, '\n') + std::string(79, ' ') + "█\n"},
        LastScreenCase{"FortyColumns",
                       "40 columns: each cell once",
                       DisplayMode::Text,
                       40,
                       {{0, 0, "Score"}, {0, 35, "\xC4\xC4\xC4\xC4\xBF"}},
                       "Score" + std::string(30, ' ') + "────┐\n"},
        LastScreenCase{"GraphicsText",
                       "graphics: the text printed on the page",
                       DisplayMode::Graphics,
                       80,
                       {{1, 2, "Game over"}},
                       "  Game over\n"},
        LastScreenCase{"ClearedText", "a cleared page leaves nothing", DisplayMode::Text, 80, {{5, 5, "   "}}, ""},
        LastScreenCase{"ClearedGraphics", "a cleared graphics page leaves nothing", DisplayMode::Graphics, 80, {}, ""}),
    CaseId);

}  // namespace
}  // namespace tarvelin
