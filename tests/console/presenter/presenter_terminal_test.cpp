// SPDX-License-Identifier: GPL-3.0-or-later
// The presenter's output played into a real terminal emulator (libvterm): the
// emulator's screen must show the machine's page glyph by glyph, in the PC's
// colours, after a full frame and after any run of partial updates.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "console/machine/machine_block.h"
#include "console/presenter/colour_mapping.h"
#include "console/presenter/cp437.h"
#include "console/presenter/frame.h"
#include "console/presenter/palette.h"
#include "console/presenter/renderer.h"
#include "tests/console/terminal_emulator.h"

namespace tarvelin {
namespace {

std::string Utf8(char32_t glyph) {
    std::string text;
    AppendUtf8(text, glyph);
    return text;
}

// The glyph an emulator cell shows, as UTF-8 (an untouched cell is a blank).
std::string GlyphOf(const VTermScreenCell& cell) { return Utf8(cell.chars[0] == 0 ? U' ' : cell.chars[0]); }

bool SameRgb(VTermColor colour, int pc) {
    const Rgb& want = kPcPalette[pc];
    return VTERM_COLOR_IS_RGB(&colour) && colour.rgb.red == want.red && colour.rgb.green == want.green &&
           colour.rgb.blue == want.blue;
}

// Index the 16-colour output must have chosen for a PC colour.
bool SameIndex(VTermColor colour, int pc) {
    return VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx == kAnsiOfPc[pc];
}

// Index the 256-colour output must have chosen.
bool SameIndexOf256(VTermColor colour, int pc) {
    return VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx == k256OfPc[pc];
}

// Compares every cell the emulator shows with the frame (a blank's foreground
// and a full block's background are invisible, so not compared; a full block
// may also come as a blank on its colour, the same cell to the eye).
void ExpectShows(const Emulator& emulator, const Frame& frame, ColourDepth depth) {
    int wrong = 0;
    for (int row = 0; row < kFrameRows; ++row) {
        for (int column = 0; column < kFrameColumns && wrong < 5; ++column) {
            const TerminalCell& want = frame.At(row, column);
            const VTermScreenCell got = emulator.CellAt(row, column);
            auto same = depth == ColourDepth::TrueColour    ? SameRgb
                        : depth == ColourDepth::TwoFiftySix ? SameIndexOf256
                                                            : SameIndex;
            const bool fill = want.glyph == U'█' && GlyphOf(got) == " " && same(got.bg, want.foreground);
            const bool ok =
                fill || (GlyphOf(got) == Utf8(want.glyph) && (want.glyph == U' ' || same(got.fg, want.foreground)) &&
                         (want.glyph == U'█' || same(got.bg, want.background)));
            if (!ok) {
                ++wrong;
                ADD_FAILURE() << "cell " << row << "," << column << ": wants " << Utf8(want.glyph) << " "
                              << int(want.foreground) << " on " << int(want.background) << ", shows " << GlyphOf(got);
            }
        }
    }
    if (frame.cursorVisible) {
        EXPECT_EQ(emulator.Cursor().row, frame.cursorRow);
        EXPECT_EQ(emulator.Cursor().col, frame.cursorColumn);
    }
    EXPECT_EQ(emulator.cursorVisible, frame.cursorVisible);
}

// A page like the programs draw: a double box, shaded blocks, the PC's symbols.
void DrawKnownPage(MachineBlock& block) {
    TextPage& page = block.display.text[0];
    auto put = [&](int row, int column, const std::string& codes, uint8_t attribute) {
        for (size_t i = 0; i < codes.size(); ++i)
            page.cells[row][column + i] = Cell{static_cast<uint8_t>(codes[i]), attribute};
    };
    put(2, 10, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB", 0x1F);  // ╔══════╗ white on blue
    put(3, 10, "\xBA Word \xBA", 0x1E);                    // ║ Word ║ yellow on blue
    put(4, 10, "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC", 0x1F);  // ╚══════╝
    put(6, 0, "\xDB\xDF\xDC\xB0\xB1\xB2", 0x06);           // █▀▄░▒▓ brown
    put(7, 0, "\x01\x10\x11\x18\x19\xFB\x02", 0x6F);       // ☺►◄↑↓√☻ white on brown
    put(24, 60, "Brown #AA5500", 0x60);                    // black on brown, on row 25
    put(24, 79, "\xDB", 0x0C);                             // the very last cell
    block.display.cursorRow = 4;
    block.display.cursorColumn = 13;
}

struct Shown {
    std::unique_ptr<MachineBlock> block = std::make_unique<MachineBlock>();
    Renderer renderer;
    Frame frame;
    Emulator emulator;

    explicit Shown(ColourDepth depth) {
        InitialiseMachineBlock(*block);
        renderer.depth = depth;
        renderer.shapes = CursorShapeControl::Decscusr;
    }
    void Present() {
        ComposeFrame(block->display, FrameOptions{}, frame);
        std::string out;
        RenderFrame(renderer, frame, out);
        emulator.Feed(out);
    }
};

TEST(PresenterTerminal, KnownPageShowsGlyphsAndColoursCellByCell) {
    for (ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::TwoFiftySix, ColourDepth::Sixteen}) {
        SCOPED_TRACE(static_cast<int>(depth));
        Shown shown(depth);
        DrawKnownPage(*shown.block);
        shown.Present();
        ExpectShows(shown.emulator, shown.frame, depth);

        // The glyphs themselves, as a person would read them off the screen.
        const struct {
            int row, column;
            const char* glyph;
        } glyphs[] = {
            {2, 10, "╔"}, {2, 11, "═"}, {2, 17, "╗"}, {3, 10, "║"}, {4, 10, "╚"}, {4, 17, "╝"},
            {6, 1, "▀"},  {6, 2, "▄"},  {6, 3, "░"},  {6, 4, "▒"},  {6, 5, "▓"},  {7, 0, "☺"},
            {7, 1, "►"},  {7, 2, "◄"},  {7, 3, "↑"},  {7, 4, "↓"},  {7, 5, "√"},  {7, 6, "☻"},
        };
        for (const auto& g : glyphs) EXPECT_EQ(GlyphOf(shown.emulator.CellAt(g.row, g.column)), g.glyph);
        // Full blocks: the glyph, or a blank on the block's colour.
        for (auto [row, column] : {std::pair{6, 0}, {24, 79}}) {
            const std::string glyph = GlyphOf(shown.emulator.CellAt(row, column));
            EXPECT_TRUE(glyph == "█" || glyph == " ") << row << "," << column << ": " << glyph;
        }
        if (depth == ColourDepth::TrueColour) {
            VTermColor brown = shown.emulator.CellAt(6, 1).fg;
            EXPECT_TRUE(VTERM_COLOR_IS_RGB(&brown));
            EXPECT_EQ(brown.rgb.red, 0xAA);
            EXPECT_EQ(brown.rgb.green, 0x55);
            EXPECT_EQ(brown.rgb.blue, 0x00);
        } else if (depth == ColourDepth::TwoFiftySix) {
            EXPECT_EQ(shown.emulator.CellAt(6, 1).fg.indexed.idx, 130) << "brown is #AF5F00, not the theme's yellow";
        } else {
            EXPECT_EQ(shown.emulator.CellAt(6, 1).fg.indexed.idx, 3) << "brown is the terminal's yellow";
            EXPECT_EQ(shown.emulator.CellAt(2, 10).bg.indexed.idx, 4) << "PC blue is ANSI blue";
        }
        EXPECT_EQ(shown.emulator.cursorShape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
    }
}

TEST(PresenterTerminal, FortyColumnPageIsDoubled) {
    Shown shown(ColourDepth::TrueColour);
    shown.block->display.width = 40;
    TextPage& page = shown.block->display.text[0];
    const std::string row = "\xC9\xCD\xBB A\xDB";
    for (size_t i = 0; i < row.size(); ++i) page.cells[0][i] = Cell{static_cast<uint8_t>(row[i]), 0x4E};
    shown.block->display.cursorColumn = 5;
    shown.Present();
    ExpectShows(shown.emulator, shown.frame, ColourDepth::TrueColour);
    const char* expected[] = {"╔", "═", "═", "═", "╗", " ", " ", " ", "A", " "};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(GlyphOf(shown.emulator.CellAt(0, static_cast<int>(i))), expected[i]) << "column " << i;
        EXPECT_TRUE(SameRgb(shown.emulator.CellAt(0, static_cast<int>(i)).fg, 14)) << "column " << i;
    }
    // The full block, both halves: yellow, as a glyph or as a blank's background.
    for (int column : {10, 11}) {
        const VTermScreenCell cell = shown.emulator.CellAt(0, column);
        EXPECT_TRUE(GlyphOf(cell) == "█" ? SameRgb(cell.fg, 14) : GlyphOf(cell) == " " && SameRgb(cell.bg, 14))
            << "column " << column;
    }
    EXPECT_EQ(shown.emulator.Cursor().col, 8);
}

// Partial updates (skipped moves, bridged gaps, carriage returns, colours kept
// from one cell to the next) must leave the emulator showing exactly the frame.
TEST(PresenterTerminal, PartialUpdatesKeepTheScreenExact) {
    for (ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::TwoFiftySix, ColourDepth::Sixteen}) {
        Shown shown(depth);
        DrawKnownPage(*shown.block);
        shown.Present();
        std::mt19937 random(depth == ColourDepth::TrueColour ? 7 : depth == ColourDepth::Sixteen ? 11 : 13);
        TextPage& page = shown.block->display.text[0];
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(round);
            const int changes = 1 + static_cast<int>(random() % (round % 10 == 0 ? 400 : 12));
            for (int i = 0; i < changes; ++i) {
                const int row = static_cast<int>(random() % kFrameRows);
                const int column = static_cast<int>(random() % kFrameColumns);
                // Few distinct characters and colours, so that runs and gaps occur.
                const uint8_t characters[] = {' ', 'a', 0xDB, 0xCD, 0xB1, 0x10};
                page.cells[row][column] = Cell{characters[random() % 6], static_cast<uint8_t>(random() % 4 * 0x11)};
            }
            shown.block->display.cursorVisible = round % 7 != 3;
            shown.block->display.cursorRow = static_cast<uint8_t>(1 + random() % 25);
            shown.block->display.cursorColumn = static_cast<uint8_t>(1 + random() % 81);
            shown.block->display.cursorStart = round % 2 == 0 ? 0 : 7;
            shown.block->display.cursorStop = round % 2 == 0 ? 7 : 0;
            shown.Present();
            ExpectShows(shown.emulator, shown.frame, depth);
            if (shown.frame.cursorVisible) {
                EXPECT_EQ(shown.emulator.cursorShape,
                          round % 2 == 0 ? VTERM_PROP_CURSORSHAPE_BLOCK : VTERM_PROP_CURSORSHAPE_UNDERLINE);
            }
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace tarvelin
