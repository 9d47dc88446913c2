// SPDX-License-Identifier: GPL-3.0-or-later
// The picture the terminal should show: the machine's visible page turned into
// terminal cells (a Unicode glyph and two PC colours each) and a cursor.
#pragma once

#include <array>
#include <cstdint>

#include "console/machine/machine_block.h"

namespace tarvelin {

// The machine's screen always covers 25 x 80 terminal cells (40-column text
// draws each cell two terminal columns wide).
constexpr int kFrameRows = kScreenRows;
constexpr int kFrameColumns = 80;

struct TerminalCell {
    char32_t glyph = U' ';
    uint8_t foreground = 7;  // PC colours 0-15
    uint8_t background = 0;
    bool operator==(const TerminalCell&) const = default;
};

enum class CursorShape : uint8_t { Underline, Block };

struct Frame {
    std::array<TerminalCell, kFrameRows * kFrameColumns> cells{};
    bool cursorVisible = false;
    int cursorRow = 0;  // 0-based terminal cell
    int cursorColumn = 0;
    CursorShape cursorShape = CursorShape::Underline;
    // Something on it blinks, so it must be composed again when the phase turns.
    bool blinking = false;
    // A changed row goes out from its first changed cell to its end, so that a
    // screen reader announces whole words, not the letters that differ.
    bool wholeLines = false;

    TerminalCell& At(int row, int column) { return cells[row * kFrameColumns + column]; }
    const TerminalCell& At(int row, int column) const { return cells[row * kFrameColumns + column]; }
};

struct FrameOptions {
    bool blinkOn = true;    // the phase in which blinking characters are shown
    bool quadrants = true;  // graphics cells as 2 x 2 blocks; else upper/lower halves only
    // For a screen reader: nothing blinks, block glyphs become blanks on their
    // colour, and the cursor is shown on the item in focus.
    bool screenReader = false;
};

// Composes the visible page of `display` (which another process may be writing:
// every field is range-checked before use).
void ComposeFrame(const Display& display, const FrameOptions& options, Frame& frame);

// A band of scan lines low in the cell is an underline; a tall band is a block.
CursorShape CursorShapeOf(int startLine, int stopLine);

}  // namespace tarvelin
