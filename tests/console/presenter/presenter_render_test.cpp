// SPDX-License-Identifier: GPL-3.0-or-later
// The presenter's picture and its terminal output: how the machine's display
// becomes terminal cells, and that only what changed is sent, cheaply.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/machine/machine_block.h"
#include "console/presenter/cp437.h"
#include "console/presenter/frame.h"
#include "console/presenter/renderer.h"

namespace tarvelin {

// Checks two steps: composing a Frame from a MachineBlock's display, and rendering that Frame into
// a string of escape sequences. The composing tests write cells, pixels and cursor fields into a
// block and compare the resulting TerminalCells by value. The output tests keep one Renderer
// between calls, so what a call returns depends on the frames rendered before it: a first Render()
// sets the starting picture and a later one is measured. The screen-reader tests cover both steps
// with display.screenReader set. GoogleTest uses PrintTo to show cells that fail to match.
void PrintTo(const TerminalCell& cell, std::ostream* os);

namespace {

std::string Utf8(char32_t glyph) {
    std::string text;
    AppendUtf8(text, glyph);
    return text;
}

// Tests that set no mode, width or page rely on what InitialiseMachineBlock leaves in the block.
std::unique_ptr<MachineBlock> FreshBlock() {
    auto block = std::make_unique<MachineBlock>();
    InitialiseMachineBlock(*block);
    return block;
}

// Returns the frame by value, so a test can hold two compositions of one block and compare them.
Frame Compose(const MachineBlock& block, bool blinkOn = true, bool quadrants = true) {
    Frame frame;
    ComposeFrame(block.display, FrameOptions{blinkOn, quadrants}, frame);
    return frame;
}

// Counts overlapping hits too, as the search resumes one character after each. Counting "H" as
// cursor jumps works only while no cell shows that letter.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Colour sequences in the output (cursor moves end in H or C, colours in m).
int ColourChanges(const std::string& out) {
    int n = 0;
    for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
        // The search starts behind the two bytes of ESC [ and stops at the first letter listed. In
        // ESC [41m it skips the digits and finds m, so the sequence counts as a colour.
        const size_t end = out.find_first_of("HCmlhqc", at + 2);
        if (end != std::string::npos && out[end] == 'm') ++n;
    }
    return n;
}

// ---- composing the frame ----------------------------------------------------------

TEST(PresenterFrame, TextCellsTakeGlyphColoursAndBlinkPhase) {
    auto block = FreshBlock();
    // A reference into the block, not a copy: later writes through it show up in the next Compose.
    Cell(&cells)[kScreenRows][kMaxColumns] = block->display.text[0].cells;
    // The low four bits are the foreground, the next three the background and the top bit blinks:
    // 0x1E is 14 on 1, while 0x8E is 14 on 0, blinking.
    cells[0][0] = Cell{0xC9, 0x1E};  // ╔ yellow on blue
    cells[0][1] = Cell{0x01, 0x8E};  // ☺ blinking yellow on black
    cells[0][2] = Cell{0x00, 0x07};  // character 0 shows as a blank
    cells[0][3] = Cell{0xFF, 0x07};  // and so does 255

    Frame on = Compose(*block, true);
    EXPECT_EQ(on.At(0, 0), (TerminalCell{U'╔', 14, 1}));
    EXPECT_EQ(on.At(0, 1), (TerminalCell{U'☺', 14, 0}));
    EXPECT_EQ(Utf8(on.At(0, 2).glyph), " ");
    EXPECT_EQ(Utf8(on.At(0, 3).glyph), " ");
    EXPECT_TRUE(on.blinking);

    Frame off = Compose(*block, false);
    EXPECT_EQ(off.At(0, 1), (TerminalCell{U'☺', 0, 0})) << "off phase: the foreground takes the background's colour";
    EXPECT_EQ(off.At(0, 0), on.At(0, 0)) << "cells that do not blink stay";

    // Clears the blink bit of the only blinking cell. The flag must follow the cells of each
    // composition, not stay set from an earlier one.
    cells[0][1].attribute = 0x0E;
    EXPECT_FALSE(Compose(*block).blinking);
}

TEST(PresenterFrame, FortyColumnsDrawEachCellTwoColumnsWide) {
    auto block = FreshBlock();
    block->display.width = 40;
    Cell(&row)[kMaxColumns] = block->display.text[0].cells[4];
    // What fills the second column depends on how the glyph goes on to the right: a left corner
    // continues as a line, a right corner or a letter ends in a blank, and a half block becomes
    // one full and one empty column.
    const struct {
        uint8_t code;
        char32_t left, right;
    } cases[] = {
        {'A', U'A', U' '},  {0xCD, U'═', U'═'}, {0xC9, U'╔', U'═'}, {0xBB, U'╗', U' '}, {0xC4, U'─', U'─'},
        {0xDB, U'█', U'█'}, {0xB1, U'▒', U'▒'}, {0xDD, U'█', U' '}, {0xDE, U' ', U'█'}, {0x10, U'►', U' '},
    };
    for (size_t i = 0; i < std::size(cases); ++i) row[i] = Cell{cases[i].code, 0x4E};
    // The machine counts its cursor from 1 and the frame from 0, and each column is doubled: row 5
    // becomes 4, and column 3 becomes (3 - 1) * 2 = 4.
    block->display.cursorRow = 5;
    block->display.cursorColumn = 3;

    Frame frame = Compose(*block);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame.At(4, 2 * i), (TerminalCell{cases[i].left, 14, 4}));
        EXPECT_EQ(frame.At(4, 2 * i + 1), (TerminalCell{cases[i].right, 14, 4}));
    }
    EXPECT_EQ(frame.cursorRow, 4);
    EXPECT_EQ(frame.cursorColumn, 4);
}

TEST(PresenterFrame, CursorFollowsTheMachine) {
    auto block = FreshBlock();
    Display& d = block->display;
    const struct {
        int start, stop;
        CursorShape shape;
    } shapes[] = {
        {7, 0, CursorShape::Underline}, {6, 7, CursorShape::Underline},   {7, 7, CursorShape::Underline},
        {0, 7, CursorShape::Block},     {12, 13, CursorShape::Underline}, {0, 13, CursorShape::Block},
    };
    for (const auto& s : shapes) EXPECT_EQ(CursorShapeOf(s.start, s.stop), s.shape) << s.start << "/" << s.stop;

    d.cursorRow = 25;
    d.cursorColumn = 81;  // past the end of the row: shown in the last column
    Frame frame = Compose(*block);
    EXPECT_TRUE(frame.cursorVisible);
    EXPECT_EQ(frame.cursorRow, 24);
    EXPECT_EQ(frame.cursorColumn, 79);

    d.activePage = 1;  // writing on a page not shown: the cursor is not on the screen
    EXPECT_FALSE(Compose(*block).cursorVisible);
    // The page goes back first, so that the next check fails or passes on cursorVisible alone.
    d.activePage = 0;
    d.cursorVisible = 0;
    EXPECT_FALSE(Compose(*block).cursorVisible);
}

TEST(PresenterFrame, GraphicsCellsShowTextOrTheirPixelsAsBlocks) {
    auto block = FreshBlock();
    Display& d = block->display;
    d.mode = DisplayMode::Graphics;
    GraphicsPage& page = d.graphics[0];
    // Paints a rectangle inside one cell of 8 by 14 pixels; x1 and y1 are exclusive. For the thin
    // line, y runs from 9 to 10 and x from 0 to 8 in column 3, which sets pixels[9][24] to
    // pixels[9][31].
    auto fill = [&](int row, int column, int x0, int y0, int x1, int y1, uint8_t colour) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) page.pixels[row * 14 + y][column * 8 + x] = colour;
        }
    };
    fill(0, 0, 0, 0, 8, 7, 12);   // top half light red over black
    fill(0, 1, 0, 0, 8, 14, 3);   // all cyan
    fill(0, 2, 0, 0, 4, 14, 2);   // left half green
    fill(0, 3, 0, 9, 8, 10, 15);  // a one-pixel line in the lower half
    fill(0, 4, 0, 0, 4, 7, 6);    // upper left quarter brown
    fill(0, 5, 0, 0, 8, 14, 1);   // text over blue
    page.text[0][5] = Cell{'A', 0x0F};

    Frame frame = Compose(*block);
    EXPECT_FALSE(frame.cursorVisible);
    EXPECT_EQ(frame.At(0, 0), (TerminalCell{U'▀', 12, 0}));
    // A cell of one colour comes out as a blank with that colour as both foreground and
    // background.
    EXPECT_EQ(frame.At(0, 1), (TerminalCell{U' ', 3, 3}));
    EXPECT_EQ(frame.At(0, 2), (TerminalCell{U'▌', 2, 0}));
    // Only 8 of the 56 pixels in the lower half are lit, so choosing each half's most frequent
    // colour would lose the line.
    EXPECT_EQ(frame.At(0, 3), (TerminalCell{U'▄', 15, 0})) << "a thin line must not vanish";
    EXPECT_EQ(frame.At(0, 4), (TerminalCell{U'▘', 6, 0}));
    // The attribute 0x0F has background 0, yet 1 is expected: behind text the background comes
    // from the pixels, and only the foreground from the attribute.
    EXPECT_EQ(frame.At(0, 5), (TerminalCell{U'A', 15, 1}));
    EXPECT_EQ(frame.At(0, 6), (TerminalCell{U' ', 0, 0}));

    // Without quarter blocks (the Linux console's font) halves carry the picture.
    Frame halves = Compose(*block, true, false);
    EXPECT_EQ(halves.At(0, 0), (TerminalCell{U'▀', 12, 0}));
    // The lit quarter covers 28 of the upper half's 56 pixels, and that is enough to colour the
    // whole half.
    EXPECT_EQ(halves.At(0, 4), (TerminalCell{U'▀', 6, 0}));
}

// ---- sending the frame ------------------------------------------------------------

struct PresenterOutput : ::testing::Test {
    std::unique_ptr<MachineBlock> block = FreshBlock();
    // Carries what the terminal already shows from one Render() to the next. GoogleTest builds a
    // new fixture for each test, so every test starts with a renderer that has sent nothing.
    Renderer renderer;

    // Row and column count from 0. A change made here reaches the output at the next Render().
    Cell& At(int row, int column) { return block->display.text[0].cells[row][column]; }
    // Returns only the bytes of this call, composed in the blink-on phase.
    std::string Render() {
        std::string out;
        RenderFrame(renderer, Compose(*block), out);
        return out;
    }
};

TEST_F(PresenterOutput, UnchangedFrameSendsNothing) {
    std::string first = Render();
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos) << "the first frame clears the terminal";
    EXPECT_EQ(Render(), "");
    // A blank shows no foreground: a new foreground on blanks changes nothing visible.
    for (int column = 0; column < 80; ++column) At(3, column).attribute = 0x0C;
    EXPECT_EQ(Render(), "");
}

TEST_F(PresenterOutput, OneCellChangeIsSmall) {
    for (ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::Sixteen}) {
        SCOPED_TRACE(static_cast<int>(depth));
        // A new renderer forgets the previous depth's picture, so the first Render() below is a
        // full one at the new depth.
        renderer = Renderer{};
        renderer.depth = depth;
        Render();
        At(12, 40) = Cell{0xB2, 0x1E};
        std::string out = Render();
        // The limit leaves room for a jump to the cell, one colour sequence, the three-byte glyph
        // and the cursor's return, but not for redrawing the row.
        EXPECT_LT(out.size(), 60u) << out;
        EXPECT_NE(out.find("\xe2\x96\x93"), std::string::npos) << "the shade glyph in UTF-8";
        EXPECT_EQ(ColourChanges(out), 1);
        // Restores the cell for the next depth. Otherwise its first Render() would already contain
        // the shade, and the measured one would send nothing.
        At(12, 40) = Cell{' ', 0x07};
    }
}

struct FullBlockCase {
    ColourDepth depth;
    uint8_t attribute;
    const char* sent;  // what the cell goes out as, after its pen
};

TEST_F(PresenterOutput, AFullBlockIsABlankOnItsColourWhereThatColourCanBeABackground) {
    // The attribute's foreground is the colour that must show. 0x14 has foreground 4, so the block
    // goes out as a space on background 41; 0x1E has foreground 14, which at sixteen colours stays
    // a block glyph in foreground 93.
    const FullBlockCase cases[] = {
        {ColourDepth::TrueColour, 0x1E, "\x1b[48;2;255;255;85m "},  // yellow: no seams between rows
        {ColourDepth::TwoFiftySix, 0x14, "\x1b[48;5;124m "},
        {ColourDepth::Sixteen, 0x14, "\x1b[41m "},             // red, a colour of the basic eight
        {ColourDepth::Sixteen, 0x1E, "\x1b[93m\xe2\x96\x88"},  // a bright background may show dark
    };
    for (const FullBlockCase& c : cases) {
        renderer = Renderer{};
        renderer.depth = c.depth;
        Render();
        At(12, 40) = Cell{0xDB, c.attribute};
        const std::string out = Render();
        EXPECT_NE(out.find(c.sent), std::string::npos) << static_cast<int>(c.depth) << ": " << out;
        // The second and third cases use the same attribute, so without this the third would find
        // its cell already drawn and get no output.
        At(12, 40) = Cell{' ', 0x07};
    }
}

TEST_F(PresenterOutput, ColourIsNotRepeatedAndNeighboursNeedNoMove) {
    Render();
    // Columns 10 to 29 take the letters a to t, all in lower case, so they add nothing to the
    // count of H below.
    for (int column = 10; column < 30; ++column) At(5, column) = Cell{static_cast<uint8_t>('a' + column - 10), 0x4F};
    std::string out = Render();
    EXPECT_EQ(ColourChanges(out), 1) << out;
    EXPECT_NE(out.find("abcdefghijklmnopqrst"), std::string::npos) << "one run, no moves between its cells";
    EXPECT_EQ(Count(out, "H"), 2) << "one jump to the run, one back to the cursor";

    // A short gap of unchanged cells is bridged without a jump.
    At(8, 10).character = 'x';
    // Columns 11 and 12 between the two letters are unchanged. Sending them again keeps the run
    // whole, so there is still one jump out and one back.
    At(8, 13).character = 'y';
    out = Render();
    EXPECT_EQ(Count(out, "H"), 2) << out;
}

TEST(PresenterColours, SixteenColoursUseTheAnsiOrder) {
    // PC order (blue 1, brown 6 ...) differs from ANSI order (red 1, yellow 3 ...).
    const struct {
        int pc;
        const char* foreground;
        const char* background;
    } cases[] = {
        {1, "34", "44"},  {4, "31", "41"},  {6, "33", "43"},   {7, "37", "47"},
        {8, "90", "100"}, {9, "94", "104"}, {14, "93", "103"}, {15, "97", "107"},
    };
    for (const auto& c : cases) {
        Frame frame;
        frame.At(0, 0) = TerminalCell{U'X', static_cast<uint8_t>(c.pc), static_cast<uint8_t>(c.pc)};
        Renderer renderer;
        renderer.depth = ColourDepth::Sixteen;
        std::string out;
        RenderFrame(renderer, frame, out);
        // The two orders swap the red and blue bits: PC 1 (001) is ANSI 4 (100), giving 34 and 44,
        // and PC 6 (110) is ANSI 3 (011), giving 33 and 43. Colours from 8 up use the 90 and 100
        // ranges. The X straight after the m shows that nothing else comes between.
        EXPECT_NE(out.find(std::string("\x1b[") + c.foreground + ";" + c.background + "mX"), std::string::npos)
            << "PC colour " << c.pc << ": " << out;
    }
    Frame brown;
    brown.At(0, 0) = TerminalCell{U'X', 6, 0};
    // The depth is left at its default, and the expected sequence needs that default to be true
    // colour.
    Renderer renderer;
    std::string out;
    RenderFrame(renderer, brown, out);
    EXPECT_NE(out.find("38;2;170;85;0"), std::string::npos) << "brown is #AA5500";
}

TEST_F(PresenterOutput, ForgottenTerminalIsDrawnAgainInFull) {
    Render();
    // The picture does not change, so without this call the next Render() would return an empty
    // string.
    ForgetTerminal(renderer);
    std::string out = Render();
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    // 80 by 25 cells at one byte or more each: blanks are sent too, even though the terminal has
    // just been cleared.
    EXPECT_GE(out.size(), 80u * 25u);
}

// ---- drawn for a screen reader ----------------------------------------------------

Frame ComposeForReader(MachineBlock& block, bool blinkOn = true) {
    // The flag stays set in the block, so a later plain Compose of the same block is also drawn
    // for a reader.
    block.display.screenReader = 1;
    return Compose(block, blinkOn);
}

TEST(PresenterForReader, BlockGlyphsBecomeBlanksOnTheColourTheyMostlyShowAndNothingBlinks) {
    struct Case {
        uint8_t character;
        uint8_t attribute;
        TerminalCell shown;
    };
    // Each blank has equal foreground and background. The half blocks are an even split, which
    // goes to the foreground: 0xDF with 0x10 is 0 on 1 and becomes 0.
    const Case cases[] = {
        {0xDB, 0x1E, {U' ', 14, 14}},  // full block: its foreground
        {0xDF, 0x10, {U' ', 0, 0}},    // upper half block, a shadow
        {0xDC, 0x17, {U' ', 7, 7}},    // lower half block
        {0xDD, 0x78, {U' ', 8, 8}},    // left half block
        {0xB2, 0x1E, {U' ', 14, 14}},  // dark shade: mostly foreground
        {0xB0, 0x1E, {U' ', 1, 1}},    // light shade: mostly background
        {0xCD, 0x1E, {U'═', 14, 1}},   // a box line stays: a reader skips it
        {'A', 0x9E, {U'A', 14, 1}},    // blinking, shown in the off phase too
    };
    auto block = FreshBlock();
    for (size_t i = 0; i < std::size(cases); ++i) {
        block->display.text[0].cells[3][i] = Cell{cases[i].character, cases[i].attribute};
    }
    // Composed in the off phase on purpose: the last case has its blink bit set (0x9E) and must
    // still show its letter in 14, not in the background's colour.
    const Frame frame = ComposeForReader(*block, false);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(frame.At(3, static_cast<int>(i)), cases[i].shown) << "case " << i;
    }
    EXPECT_FALSE(frame.blinking) << "no blink phases to wake for";

    // Graphics cells drawn as quarter blocks go the same way.
    Display& d = block->display;
    d.mode = DisplayMode::Graphics;
    // Colours the top 7 of the cell's 14 pixel rows, which without a reader gives an upper half
    // block in 12 over 0.
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 8; ++x) d.graphics[0].pixels[y][x] = 12;
    }
    EXPECT_EQ(ComposeForReader(*block).At(0, 0), (TerminalCell{U' ', 12, 12}));
}

TEST(PresenterForReader, TheCursorStandsOnTheFocusAndStaysShown) {
    struct Case {
        DisplayMode mode;
        int width;
        int focusRow, focusColumn;  // 0: none named
        int row, column;            // the terminal cursor, 0-based
    };
    // Focus positions count from 1, so 14,5 becomes 13,4; at 40 columns the column doubles to (5 -
    // 1) * 2 = 8. With no focus named, the machine's cursor at 3,10 gives 2,9.
    const Case cases[] = {
        {DisplayMode::Text, 80, 14, 5, 13, 4},   {DisplayMode::Text, 80, 0, 0, 2, 9},  // the machine's cursor serves
        {DisplayMode::Text, 40, 14, 5, 13, 8},   {DisplayMode::Graphics, 80, 25, 31, 24, 30},
        {DisplayMode::Graphics, 80, 0, 0, 2, 9},
    };
    for (const Case& c : cases) {
        // Each case needs its own block, because ComposeForReader leaves the reader flag set and
        // the check without a reader would then fail.
        auto block = FreshBlock();
        Display& d = block->display;
        d.mode = c.mode;
        d.width = static_cast<uint8_t>(c.width);
        d.cursorVisible = 0;  // the program hides its own
        d.cursorRow = 3;
        d.cursorColumn = 10;
        d.focusRow = static_cast<uint8_t>(c.focusRow);
        d.focusColumn = static_cast<uint8_t>(c.focusColumn);
        // Must come before ComposeForReader: it shows that the cursor is hidden for the same block
        // until the reader flag is set.
        EXPECT_FALSE(Compose(*block).cursorVisible);
        const Frame frame = ComposeForReader(*block);
        EXPECT_TRUE(frame.cursorVisible);
        EXPECT_EQ(frame.cursorRow, c.row) << c.focusRow << "," << c.focusColumn;
        EXPECT_EQ(frame.cursorColumn, c.column) << c.focusRow << "," << c.focusColumn;
    }
}

TEST_F(PresenterOutput, ForAReaderAChangedRowGoesOutFromItsFirstChangedCellToItsEnd) {
    for (int column = 0; column < 80; ++column) At(6, column) = Cell{static_cast<uint8_t>('a' + column % 26), 0x1F};
    block->display.screenReader = 1;
    Render();
    At(6, 30).character = 'X';
    At(6, 32).character = 'Y';
    const std::string out = Render();
    std::string rest = "X";
    // Builds the row's expected tail, columns 30 to 79, as one unbroken string. Column 31 holds f
    // (31 % 26 = 5), so it begins XfYh; any cursor move or colour change inside it would break the
    // match.
    for (int column = 31; column < 80; ++column) rest += column == 32 ? 'Y' : static_cast<char>('a' + column % 26);
    EXPECT_NE(out.find(rest), std::string::npos) << out;
    // Column 29 holds d (29 % 26 = 3), so dX in the output would mean that sending began too
    // early.
    EXPECT_EQ(out.find(std::string(1, 'a' + 29 % 26) + "X"), std::string::npos) << "nothing before the change";

    block->display.screenReader = 0;
    // Brings the terminal up to date after the switch, so that the next call measures the one
    // changed cell alone.
    Render();
    At(6, 30).character = 'Z';
    EXPECT_LT(Render().size(), 20u) << "without a reader only the cell changed goes";
}

}  // namespace

// The colours are cast to int because a uint8_t would be streamed as a character. A white A on
// blue prints as "A" 15 on 1.
void PrintTo(const TerminalCell& cell, std::ostream* os) {
    *os << '"' << Utf8(cell.glyph) << "\" " << int(cell.foreground) << " on " << int(cell.background);
}

}  // namespace tarvelin
