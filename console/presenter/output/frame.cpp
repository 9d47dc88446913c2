// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/presenter/frame.h"

#include <algorithm>

#include "console/presenter/cp437.h"

namespace tarvelin {
namespace {

TerminalCell TextCell(char32_t glyph, uint8_t attribute, bool blinkOn) {
    TerminalCell cell{glyph, static_cast<uint8_t>(attribute & 0x0F), static_cast<uint8_t>((attribute >> 4) & 0x07)};
    // In the off phase a blinking character takes its background's colour.
    if ((attribute & 0x80) != 0 && !blinkOn) cell.foreground = cell.background;
    return cell;
}

void ComposeText(const Display& display, const TextPage& page, int width, bool blinkOn, Frame& frame) {
    frame.blinking = false;
    for (int row = 0; row < kFrameRows; ++row) {
        for (int column = 0; column < width; ++column) {
            const Cell source = page.cells[row][column];
            if ((source.attribute & 0x80) != 0) frame.blinking = true;
            if (width == 80) {
                frame.At(row, column) = TextCell(Cp437Glyph(source.character), source.attribute, blinkOn);
            } else {
                frame.At(row, 2 * column) = TextCell(Cp437LeftHalf(source.character), source.attribute, blinkOn);
                frame.At(row, 2 * column + 1) = TextCell(Cp437RightHalf(source.character), source.attribute, blinkOn);
            }
        }
    }
    const int row = std::clamp<int>(display.cursorRow, 1, kScreenRows) - 1;
    const int column = std::clamp<int>(display.cursorColumn, 1, width) - 1;
    frame.cursorRow = row;
    frame.cursorColumn = width == 80 ? column : 2 * column;
    // One cursor serves the active page; it would wander over a visible page
    // that is not being written.
    frame.cursorVisible = display.cursorVisible != 0 && display.activePage == display.visiblePage;
    frame.cursorShape = CursorShapeOf(display.cursorStart, display.cursorStop);
}

// Block glyphs by which quarters of the cell show the foreground:
// bit 0 upper left, 1 upper right, 2 lower left, 3 lower right.
constexpr char32_t kQuadrantGlyphs[16] = {
    u' ', u'▘', u'▝', u'▀', u'▖', u'▌', u'▞', u'▛', u'▗', u'▚', u'▐', u'▜', u'▄', u'▙', u'▟', u'█',
};

struct PixelCounts {
    int quarter[4][16] = {};  // pixels of each colour in each quarter
    int total[16] = {};
};

PixelCounts CountPixels(const GraphicsPage& page, int row, int column) {
    PixelCounts counts;
    for (int y = 0; y < kCellPixelHeight; ++y) {
        const uint8_t* line = &page.pixels[row * kCellPixelHeight + y][column * kCellPixelWidth];
        const int half = y < kCellPixelHeight / 2 ? 0 : 2;
        for (int x = 0; x < kCellPixelWidth; ++x) {
            const int colour = line[x] & 0x0F;
            ++counts.quarter[half + (x < kCellPixelWidth / 2 ? 0 : 1)][colour];
            ++counts.total[colour];
        }
    }
    return counts;
}

int MostCommon(const int (&count)[16], int except) {
    int best = -1;
    for (int colour = 0; colour < 16; ++colour) {
        if (colour != except && count[colour] > 0 && (best < 0 || count[colour] > count[best])) best = colour;
    }
    return best;
}

// Pixels as two colours: the cell's commonest colour as background, the next as
// foreground, shown in each quarter where it covers at least half. A thin line
// that covers no quarter that far still shows, in the quarters it touches most.
TerminalCell PixelCell(const PixelCounts& counts, bool quadrants) {
    const int background = MostCommon(counts.total, -1);
    const int foreground = MostCommon(counts.total, background);
    if (foreground < 0) return TerminalCell{u' ', static_cast<uint8_t>(background), static_cast<uint8_t>(background)};

    // Pixels not in the background colour, per part of the cell.
    const int parts = quadrants ? 4 : 2;
    const int partSize = kCellPixelWidth * kCellPixelHeight / parts;
    int other[4] = {};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int part = quadrants ? quarter : quarter / 2;
        other[part] += kCellPixelWidth * kCellPixelHeight / 4 - counts.quarter[quarter][background];
    }
    int mask = 0;
    for (int part = 0; part < parts; ++part) {
        if (2 * other[part] >= partSize) mask |= 1 << part;
    }
    if (mask == 0) {
        // Parts with at least a third of the busiest part's pixels: a corner of
        // a thin box shows both its arms.
        const int most = *std::max_element(other, other + parts);
        for (int part = 0; part < parts; ++part) {
            if (3 * other[part] >= most) mask |= 1 << part;
        }
    }
    if (!quadrants) mask = ((mask & 1) != 0 ? 0b0011 : 0) | ((mask & 2) != 0 ? 0b1100 : 0);
    return TerminalCell{kQuadrantGlyphs[mask], static_cast<uint8_t>(foreground), static_cast<uint8_t>(background)};
}

void ComposeGraphics(const GraphicsPage& page, bool quadrants, Frame& frame) {
    frame.blinking = false;
    frame.cursorVisible = false;  // a PC shows no cursor in graphics modes
    for (int row = 0; row < kFrameRows; ++row) {
        for (int column = 0; column < kFrameColumns; ++column) {
            const PixelCounts counts = CountPixels(page, row, column);
            const Cell text = page.text[row][column];
            if (text.character != 0) {
                // Printed text: its own colour on the colour around the letter.
                const int foreground = text.attribute & 0x0F;
                int background = MostCommon(counts.total, foreground);
                if (background < 0) background = (text.attribute >> 4) & 0x07;
                frame.At(row, column) = TerminalCell{Cp437Glyph(text.character), static_cast<uint8_t>(foreground),
                                                     static_cast<uint8_t>(background)};
            } else {
                frame.At(row, column) = PixelCell(counts, quadrants);
            }
        }
    }
}

// A reader would speak a block glyph by its name: it goes out as a blank in
// the colour it mostly shows.
void BlanksForBlocks(Frame& frame) {
    for (TerminalCell& cell : frame.cells) {
        if (cell.glyph < U'\u2580' || cell.glyph > U'\u259F') continue;
        const bool mostlyForeground = cell.glyph != U'░' && cell.glyph != U'▘' && cell.glyph != U'▝' &&
                                      cell.glyph != U'▖' && cell.glyph != U'▗';
        const uint8_t colour = mostlyForeground ? cell.foreground : cell.background;
        cell = TerminalCell{U' ', colour, colour};
    }
}

// The cursor stands on the item in focus, or where the program left it, and
// stays shown (graphics modes too): a braille display follows it.
void CursorOnFocus(const Display& display, Frame& frame) {
    const int width = display.width == 40 ? 40 : 80;
    if (display.focusRow >= 1 && display.focusRow <= kScreenRows) {
        const int column = std::clamp<int>(display.focusColumn, 1, width) - 1;
        frame.cursorRow = display.focusRow - 1;
        frame.cursorColumn = width == 80 ? column : 2 * column;
    } else if (display.mode == DisplayMode::Graphics) {
        frame.cursorRow = std::clamp<int>(display.cursorRow, 1, kScreenRows) - 1;
        frame.cursorColumn = std::clamp<int>(display.cursorColumn, 1, kFrameColumns) - 1;
    }
    frame.cursorVisible = true;
}

}  // namespace

CursorShape CursorShapeOf(int startLine, int stopLine) {
    // A start below the stop (7 / 0) draws no band on a VGA; the programs mean
    // it as the ordinary underline cursor.
    if (startLine > stopLine) return CursorShape::Underline;
    return startLine >= 4 && stopLine - startLine <= 2 ? CursorShape::Underline : CursorShape::Block;
}

void ComposeFrame(const Display& display, const FrameOptions& options, Frame& frame) {
    frame.wholeLines = false;
    const bool reader = options.screenReader || display.screenReader != 0;
    if (display.mode == DisplayMode::Graphics) {
        ComposeGraphics(display.graphics[display.visiblePage % kGraphicsPages], options.quadrants, frame);
    } else {
        const int width = display.width == 40 ? 40 : 80;
        ComposeText(display, display.text[display.visiblePage % kTextPages], width, options.blinkOn || reader, frame);
    }
    if (!reader) return;
    frame.blinking = false;
    frame.wholeLines = true;
    BlanksForBlocks(frame);
    CursorOnFocus(display, frame);
}

}  // namespace tarvelin
