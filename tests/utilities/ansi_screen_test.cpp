// SPDX-License-Identifier: GPL-3.0-or-later
// Prepared screens on the simulated machine: the ANSI.SYS subset is read into
// the right cells and colours, and a screen never reaches row 25 or scrolls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/console/sim_fixture.h"
#include "utilities/fla/ansi_screen.h"
#include "utilities/fla/screen_display.h"

namespace tarvelin {
namespace {

constexpr uint8_t kOldAttribute = 0x2E;  // what the caller's screen showed: yellow on green

uint8_t Attribute(int foreground, int background) {
    return static_cast<uint8_t>((foreground & 15) | (background << 4) | (foreground >= 16 ? 0x80 : 0));
}

class AnsiScreenTest : public SimulatedConsole {
protected:
    AnsiScreenTest() {
        // The caller's screen: 'x' on rows 1 to 24, 'z' on row 25.
        for (int r = 0; r < 25; ++r) {
            for (Cell& cell : machine.block->display.text[0].cells[r])
                cell = Cell{uint8_t(r == 24 ? 'z' : 'x'), kOldAttribute};
        }
    }
    static void Show(const std::string& bytes) { ShowAnsiScreen(ParseAnsiScreen(bytes)); }
    bool Untouched(int row, int column) const {
        const Cell& cell = CellAt(row, column);
        return cell.character == (row == 25 ? 'z' : 'x') && cell.attribute == kOldAttribute;
    }
    bool RowUntouched(int row) const {
        for (int c = 1; c <= 80; ++c) {
            if (!Untouched(row, c)) return false;
        }
        return true;
    }
};

TEST_F(AnsiScreenTest, CursorCommandsPlaceTheText) {
    Show(
        "\x1b[3;10HAB"              // row 3, column 10
        "\x1b[5fC"                  // f as H; a missing column is 1
        "\x1b[10;10HD\x1b[2AE"      // up two: (8, 11)
        "\x1b[3BF"                  // down three: (11, 12)
        "\x1b[5CG"                  // right five: (11, 18)
        "\x1b[4DH"                  // left four: (11, 15)
        "\x1b[s\x1b[20;1HI\x1b[uJ"  // saved and restored: J at (11, 16)
        "\x1b[0;0HK"                // zero counts as one
        "\x1b[99;99HL");            // held on the screen: (24, 80)
    struct Expected {
        int row, column;
        char character;
    };
    // clang-format off
    for (Expected e : {Expected{3, 10, 'A'}, {3, 11, 'B'}, {5, 1, 'C'}, {10, 10, 'D'}, {8, 11, 'E'},
                       {11, 12, 'F'}, {11, 18, 'G'}, {11, 15, 'H'}, {20, 1, 'I'}, {11, 16, 'J'},
                       {1, 1, 'K'}, {24, 80, 'L'}}) {
        // clang-format on
        EXPECT_EQ(CellAt(e.row, e.column).character, e.character) << e.row << "," << e.column;
    }
    EXPECT_TRUE(Untouched(3, 12));
    EXPECT_TRUE(RowUntouched(25));
}

TEST_F(AnsiScreenTest, ControlCharactersMoveTheCursorAndOtherBytesAreGlyphs) {
    Show("ab\tc\r\nd\bE\n\x10\x11\xdb\x07\x1b[12zQ\x1b[?7h\x1b[=7hR");
    EXPECT_EQ(RowText(1).substr(0, 10), "abxxxxxxcx");  // tab to column 9
    EXPECT_EQ(CellAt(2, 1).character, 'E');             // backspace over d
    // LF goes down without a carriage return; 16, 17 and 219 are glyphs; the bell
    // shows nothing; an unknown final (z) and mode settings are passed over whole.
    EXPECT_EQ(RowText(3).substr(0, 7), "x\x10\x11\xdbQRx");
}

struct ColourCase {
    const char* sgr;
    int foreground;
    int background;
};

void PrintTo(const ColourCase& c, std::ostream* out) {
    for (const char* p = c.sgr; *p != '\0'; ++p) *out << (*p == '\x1b' ? std::string("ESC") : std::string(1, *p));
}

class AnsiColourTest : public AnsiScreenTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(AnsiColourTest, MapsAnsiColourOrderToThePcPalette) {
    const ColourCase& c = GetParam();
    Show(std::string(c.sgr) + "#");
    EXPECT_EQ(CellAt(1, 1).attribute, Attribute(c.foreground, c.background)) << c.sgr;
}

INSTANTIATE_TEST_SUITE_P(
    Sgr, AnsiColourTest,
    ::testing::Values(ColourCase{"", 7, 0},  // a file starts in grey on black
                      ColourCase{"\x1b[30;47m", 0, 7}, ColourCase{"\x1b[31m", 4, 0}, ColourCase{"\x1b[32m", 2, 0},
                      ColourCase{"\x1b[33m", 6, 0},  // yellow is brown
                      ColourCase{"\x1b[34m", 1, 0}, ColourCase{"\x1b[35m", 5, 0}, ColourCase{"\x1b[36m", 3, 0},
                      ColourCase{"\x1b[37m", 7, 0}, ColourCase{"\x1b[1;33m", 14, 0},  // bold is bright: yellow
                      ColourCase{"\x1b[1m\x1b[34;41m", 9, 4},                         // bright stays until reset
                      ColourCase{"\x1b[41m\x1b[44m\x1b[46m", 7, 3},                   // the last background holds
                      ColourCase{"\x1b[5;1;37;44m", 31, 1},                           // blinking bright white on blue
                      ColourCase{"\x1b[5;31;42m\x1b[25m", 4, 2},                      // blink off again
                      ColourCase{"\x1b[1;31m\x1b[0m", 7, 0}, ColourCase{"\x1b[1;31;44m\x1b[m", 7, 0},
                      ColourCase{"\x1b[1;32;45m\x1b[22;39m", 7, 5},  // normal, default foreground
                      ColourCase{"\x1b[7m", 0, 7},                   // reverse
                      ColourCase{"\x1b[1;7;34;43m", 14, 1}));        // reverse with bright: yellow on blue

TEST_F(AnsiScreenTest, ClearBlanksRowsOneTo24InTheCurrentColoursAndLeavesRow25) {
    Show("\x1b[5;5H\x1b[1;37;44m\x1b[2JA");
    EXPECT_EQ(CellAt(1, 1).character, 'A');  // the cursor went home
    for (int r = 1; r <= 24; ++r) {
        for (int c = r == 1 ? 2 : 1; c <= 80; ++c) {
            ASSERT_EQ(CellAt(r, c).character, ' ') << r << "," << c;
            ASSERT_EQ(CellAt(r, c).attribute, Attribute(15, 1)) << r << "," << c;
        }
    }
    EXPECT_TRUE(RowUntouched(25));
}

TEST_F(AnsiScreenTest, EraseToTheEndOfTheRowAndCellsNotDrawnKeepTheCallersScreen) {
    Show("\x1b[3;70H\x1b[41m\x1b[K\x1b[6;6HQ");
    EXPECT_TRUE(Untouched(3, 69));
    for (int c = 70; c <= 80; ++c) EXPECT_EQ(CellAt(3, c).attribute, Attribute(7, 4)) << c;
    EXPECT_EQ(CellAt(6, 6).character, 'Q');
    EXPECT_TRUE(Untouched(6, 5));
    EXPECT_TRUE(Untouched(6, 7));
    EXPECT_TRUE(RowUntouched(4));
}

TEST_F(AnsiScreenTest, SubEndsTheFileAndWhatFollowsIsNotRead) {
    Show(
        "AB\x1a"
        "CD\x1b[2J");
    EXPECT_EQ(RowText(1).substr(0, 4), "ABxx");
    EXPECT_TRUE(RowUntouched(2));
    // The cursor stays where the file left it.
    EXPECT_EQ(CursorRow(), 1);
    EXPECT_EQ(CursorColumn(), 3);
}

TEST_F(AnsiScreenTest, TextNeverReachesRow25NorScrollsTheScreen) {
    Show(
        "\x1b[1;1HTOP"
        "\x1b[23;79HABC"                         // wraps to row 24
        "\x1b[24;75H0123456789"                  // six fit; the rest is dropped
        "\r\n\n\nLOW"                            // line feeds stay on row 24
        "\x1b[30;40HFAR"                         // positions below the screen are held on row 24
        "\x1b[24;10H\x1b[5BEND");                // and so are moves down
    EXPECT_EQ(RowText(1).substr(0, 4), "TOPx");  // nothing scrolled
    EXPECT_EQ(RowText(23).substr(77, 3), "xAB");
    EXPECT_EQ(RowText(24).substr(0, 12), "LOWxxxxxxEND");
    EXPECT_EQ(RowText(24).substr(39, 3), "FAR");
    EXPECT_EQ(RowText(24).substr(74, 6), "012345");
    EXPECT_TRUE(RowUntouched(25));
}

// A SAUCE record (128 bytes after SUB) whose line count is `lines`.
std::string SauceRecord(int lines) {
    std::string record = "SAUCE00" + std::string(83, ' ');  // title, author, group, date
    record += std::string(4, '\0') + "\x01\x01" + std::string("\x50\0", 2);
    record += static_cast<char>(lines & 0xFF);
    record += static_cast<char>(lines >> 8);
    record += std::string(128 - record.size(), '\0');
    return "\x1a" + record;
}

TEST_F(AnsiScreenTest, ASauceRecordOf25LinesLetsTheScreenPaintRow25) {
    struct Case {
        int lines;
        bool row25;
    };
    for (Case c : {Case{24, false}, {0, false}, {50, false}, {25, true}}) {  // 25 last: it paints row 25
        Show("\x1b[1;37;44m\x1b[2J\x1b[30;40HFAR\x1b[25;78HEND" + SauceRecord(c.lines));
        EXPECT_EQ(RowText(25).substr(39, 3) == "FAR", c.row25) << c.lines;
        EXPECT_EQ(RowText(24).substr(39, 3) == "FAR", !c.row25) << c.lines;
        EXPECT_EQ(CellAt(25, 1).attribute == Attribute(15, 1), c.row25) << c.lines << ": the clear reaches row 25";
        EXPECT_EQ(RowText(1).substr(0, 3), "   ") << c.lines << ": nothing scrolled";
    }
}

// The shipped screens: complete files (no byte ends one early), on rows 1 to 24
// only (Flip.COM, the results backdrop, to 25); left.com keeps the drill header
// (rows 1 to 3) and the rows the explanation's prompt uses (23 and 24).
TEST_F(AnsiScreenTest, ShippedScreensDrawTheirWholeAreaAndLeaveRow25) {
    struct Shipped {
        const char* name;
        int firstRow, lastRow;
    };
    for (Shipped s : {Shipped{"L", 1, 24},
                      {"L.COM", 1, 24},
                      {"left.com", 4, 22},
                      {"r.com", 1, 24},
                      {"HELP1.COM", 1, 24},
                      {"HELP2.COM", 1, 24},
                      {"HELP3.COM", 1, 24},
                      {"Flip.COM", 1, 25}}) {  // Flip.COM last: it paints row 25
        std::ifstream in(std::filesystem::path(TARVELIN_FLA_SCREENS) / s.name, std::ios::binary);
        ASSERT_TRUE(in) << s.name;
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        AnsiScreen screen = ParseAnsiScreen(bytes);
        for (int r = 1; r <= kAnsiFullScreenRows; ++r) {
            bool inside = r >= s.firstRow && r <= s.lastRow;
            for (int c = 1; c <= kAnsiScreenColumns; ++c) {
                ASSERT_EQ(screen.cells[r - 1][c - 1].drawn, inside) << s.name << " at " << r << "," << c;
            }
        }
        Show(bytes);
        EXPECT_EQ(RowUntouched(25), s.lastRow < 25) << s.name;
    }
}

// The reading message covers rows 4 to 21, columns 9 to 72 of r.com, and its caller
// redraws only the frame: outside that area the screen shows nothing but the frame
// and blanks, or its text would stay on through the measurement.
TEST_F(AnsiScreenTest, MeasureAgainKeepsItsTextWhereTheMessageCoversIt) {
    std::ifstream in(std::filesystem::path(TARVELIN_FLA_SCREENS) / "r.com", std::ios::binary);
    ASSERT_TRUE(in);
    const AnsiScreen screen = ParseAnsiScreen(std::string(std::istreambuf_iterator<char>(in), {}));
    for (int r = 1; r <= kAnsiScreenRows; ++r) {
        for (int c = 1; c <= kAnsiScreenColumns; ++c) {
            const bool covered = r >= 4 && r <= 21 && c >= 9 && c <= 72;
            const uint8_t character = screen.cells[r - 1][c - 1].character;
            if (!covered) {
                ASSERT_TRUE(character == ' ' || character == 0xDB) << r << "," << c;
            }
        }
    }
}

}  // namespace
}  // namespace tarvelin
