// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/presenter/renderer.h"

#include <algorithm>

#include "console/presenter/colour_mapping.h"
#include "console/presenter/cp437.h"
#include "console/presenter/palette.h"

namespace tarvelin {
namespace {

// A blank shows no foreground and a full block no background: either may
// be left as the pen has it.
bool ShowsForeground(char32_t glyph) { return glyph != U' '; }
bool ShowsBackground(char32_t glyph) { return glyph != U'█'; }

bool LooksTheSame(const TerminalCell& a, const TerminalCell& b) {
    return a.glyph == b.glyph && (a.foreground == b.foreground || !ShowsForeground(a.glyph)) &&
           (a.background == b.background || !ShowsBackground(a.glyph));
}

// A full block goes out as a blank on its colour, filled by the terminal itself:
// in fonts whose block glyph falls short of the line height, rows of blocks
// would show seams. With only the 16 colours a bright background may come out
// dark, so there the bright blocks stay glyphs.
TerminalCell AsFill(const TerminalCell& cell, ColourDepth depth) {
    if (cell.glyph != U'█' || (depth == ColourDepth::Sixteen && cell.foreground >= 8)) return cell;
    return TerminalCell{U' ', cell.foreground, cell.foreground};
}

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

void AppendColour(std::string& out, ColourDepth depth, int colour, bool background) {
    if (depth == ColourDepth::TrueColour) {
        const Rgb& rgb = kPcPalette[colour];
        out += background ? "48;2;" : "38;2;";
        AppendNumber(out, rgb.red);
        out += ';';
        AppendNumber(out, rgb.green);
        out += ';';
        AppendNumber(out, rgb.blue);
    } else if (depth == ColourDepth::TwoFiftySix) {
        out += background ? "48;5;" : "38;5;";
        AppendNumber(out, k256OfPc[colour]);
    } else {
        const int ansi = kAnsiOfPc[colour];
        AppendNumber(out, (ansi < 8 ? 30 + ansi : 90 + ansi - 8) + (background ? 10 : 0));
    }
}

void SetPen(Renderer& r, const TerminalCell& cell, std::string& out) {
    const bool foreground = ShowsForeground(cell.glyph) && r.foreground != cell.foreground;
    const bool background = ShowsBackground(cell.glyph) && r.background != cell.background;
    if (!foreground && !background) return;
    out += "\x1b[";
    if (foreground) {
        AppendColour(out, r.depth, cell.foreground, false);
        r.foreground = cell.foreground;
    }
    if (foreground && background) out += ';';
    if (background) {
        AppendColour(out, r.depth, cell.background, true);
        r.background = cell.background;
    }
    out += 'm';
}

// Cells between the cursor and `column` that can simply be written again with
// the pen as it is: cheaper than a cursor move over one to three cells.
bool CanRewriteGap(const Renderer& r, int row, int column) {
    if (column - r.column > 3) return false;
    for (int c = r.column; c < column; ++c) {
        const TerminalCell& cell = r.sent.At(row, c);
        if (cell.glyph >= 0x80) return false;
        if (ShowsForeground(cell.glyph) && cell.foreground != r.foreground) return false;
        if (cell.background != r.background) return false;
    }
    return true;
}

void MoveTo(Renderer& r, int row, int column, std::string& out) {
    if (r.row == row && r.column == column) return;
    if (r.row == row && r.column >= 0 && column > r.column) {
        if (CanRewriteGap(r, row, column)) {
            for (int c = r.column; c < column; ++c) AppendGlyph(out, r.sent.At(row, c).glyph, r.encoding);
        } else if (column - r.column == 1) {
            out += "\x1b[C";
        } else {
            out += "\x1b[";
            AppendNumber(out, column - r.column);
            out += 'C';
        }
    } else if (r.row >= 0 && column == 0 && r.left == 0 && (row == r.row || row == r.row + 1)) {
        // Carriage return (and line feed, never on the last row, so nothing scrolls).
        out += row == r.row ? "\r" : "\r\n";
    } else {
        out += "\x1b[";
        AppendNumber(out, r.top + row + 1);
        if (r.left + column > 0) {
            out += ';';
            AppendNumber(out, r.left + column + 1);
        }
        out += 'H';
    }
    r.row = row;
    r.column = column;
}

void SetCursor(Renderer& r, const Frame& wanted, std::string& out) {
    if (!wanted.cursorVisible) {
        if (r.cursorVisible != 0) out += "\x1b[?25l";
        r.cursorVisible = 0;
        return;
    }
    MoveTo(r, wanted.cursorRow, wanted.cursorColumn, out);
    const int shape = static_cast<int>(wanted.cursorShape);
    if (r.cursorShape != shape && r.shapes != CursorShapeControl::None) {
        const bool underline = wanted.cursorShape == CursorShape::Underline;
        if (r.shapes == CursorShapeControl::Decscusr) {
            out += underline ? "\x1b[3 q" : "\x1b[1 q";  // blinking, as a PC's cursor blinks
        } else {
            out += underline ? "\x1b[?2c" : "\x1b[?6c";
        }
    }
    r.cursorShape = shape;
    if (r.cursorVisible != 1) out += "\x1b[?25h";
    r.cursorVisible = 1;
}

// Around the screen on a larger terminal: black, as a PC's border is, not the
// terminal's own background. Written as blanks, since many terminals clear in
// their own colours whatever the pen.
void PaintMargin(Renderer& r, std::string& out) {
    const int rows = std::max(r.terminalRows, r.top + kFrameRows);
    const int columns = std::max(r.terminalColumns, r.left + kFrameColumns);
    if (rows == kFrameRows && columns == kFrameColumns) return;  // no margin: the terminal's colours
    SetPen(r, TerminalCell{U' ', 0, 0}, out);
    const std::string line(static_cast<size_t>(columns), ' ');
    const std::string left(static_cast<size_t>(r.left), ' ');
    const auto rightColumn = r.left + kFrameColumns;
    const std::string right(static_cast<size_t>(columns - rightColumn), ' ');
    for (int row = 0; row < rows; ++row) {
        const bool beside = row >= r.top && row < r.top + kFrameRows;
        if (!beside) {
            out += "\x1b[" + std::to_string(row + 1) + "H" + line;
            continue;
        }
        if (!left.empty()) out += "\x1b[" + std::to_string(row + 1) + "H" + left;
        if (!right.empty())
            out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(rightColumn + 1) + "H" + right;
    }
    out += "\x1b[H";  // where the frame's drawing expects the cursor after a clear
}

}  // namespace

std::string PenColours(ColourDepth depth, int foreground, int background) {
    std::string out = "\x1b[";
    AppendColour(out, depth, foreground, false);
    out += ';';
    AppendColour(out, depth, background, true);
    return out + 'm';
}

void ForgetTerminal(Renderer& renderer) {
    renderer.screenKnown = false;
    renderer.foreground = renderer.background = -1;
    renderer.row = renderer.column = -1;
    renderer.cursorVisible = renderer.cursorShape = -1;
    renderer.image.current = false;
}

void RenderFrame(Renderer& r, const Frame& wanted, std::string& out) {
    const bool everything = !r.screenKnown;
    if (everything) {
        out += "\x1b[0m\x1b[H\x1b[2J";
        r.foreground = r.background = -1;
        PaintMargin(r, out);
        r.row = r.column = r.top == 0 && r.left == 0 ? 0 : -1;
        r.screenKnown = true;
    }
    for (int row = 0; row < kFrameRows; ++row) {
        bool rowChanged = false;
        for (int column = 0; column < kFrameColumns; ++column) {
            const TerminalCell cell = AsFill(wanted.At(row, column), r.depth);
            const bool rest = rowChanged && wanted.wholeLines;
            if (!everything && !rest && LooksTheSame(r.sent.At(row, column), cell)) continue;
            rowChanged = true;
            MoveTo(r, row, column, out);
            SetPen(r, cell, out);
            AppendGlyph(out, cell.glyph, r.encoding);
            r.sent.At(row, column) = cell;
            // Past the last column the cursor's place depends on the terminal's
            // width and wrap mode: only a carriage return or a jump is safe.
            r.column = column + 1 < kFrameColumns ? column + 1 : -1;
        }
    }
    SetCursor(r, wanted, out);
}

}  // namespace tarvelin
