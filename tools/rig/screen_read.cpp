// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the visible page back: text as UTF-8, cells, and a dump for people.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/presenter/cp437.h"
#include "tools/rig/rig.h"

namespace tarvelin {
namespace {

// Any stored width other than 40 counts as kMaxColumns, so the column loops and the clamp in
// CellAt work with one of two widths.
int ScreenWidth(const Display& display) { return display.width == 40 ? 40 : kMaxColumns; }

// The cell a person sees: a graphics page shows its text layer (0: nothing printed).
Cell VisibleCell(const Display& display, int row, int column) {
    if (display.mode == DisplayMode::Graphics) {
        // The remainder brings a page number past the last one back to an existing page.
        Cell cell = display.graphics[display.visiblePage % kGraphicsPages].text[row][column];
        // The blank keeps the cell's attribute, so ColourRuns still reports the colours stored
        // there.
        if (cell.character == 0) cell = Cell{' ', cell.attribute};
        return cell;
    }
    return display.text[display.visiblePage % kTextPages].cells[row][column];
}

// `row` and `column` count from 0 and the spans from 1: a span {5, 10, 12} covers row 4, columns 9
// to 11. Both ends are included.
bool Unread(const std::vector<CellSpan>& unread, int row, int column) {
    return std::any_of(unread.begin(), unread.end(), [&](const CellSpan& span) {
        return span.row == row + 1 && column + 1 >= span.first && column + 1 <= span.last;
    });
}

// Runs of one attribute; unread cells make runs of their own, shown as "~".
std::string ColourRuns(const Display& display, int row, const std::vector<CellSpan>& unread) {
    std::string runs;
    int width = ScreenWidth(display);
    auto attributeAt = [&](int column) {
        // The -1 keeps unread cells apart from real attributes, so a run breaks at the edge of a
        // span even where the colours on both sides match.
        return Unread(unread, row, column) ? -1 : VisibleCell(display, row, column).attribute;
    };
    for (int start = 0; start < width;) {
        const int attribute = attributeAt(start);
        int end = start;
        while (end + 1 < width && attributeAt(end + 1) == attribute) ++end;
        char run[48];
        if (attribute < 0) {
            std::snprintf(run, sizeof run, "%s%d-%d ~", runs.empty() ? "" : ", ", start + 1, end + 1);
        } else {
            // The low four bits are the foreground, the next three the background and the top bit
            // blinking: 0x9E prints as "14/1 blink".
            std::snprintf(run, sizeof run, "%s%d-%d %d/%d%s", runs.empty() ? "" : ", ", start + 1, end + 1,
                          attribute & 0x0F, (attribute >> 4) & 0x07, (attribute & 0x80) ? " blink" : "");
        }
        runs += run;
        start = end + 1;
    }
    return runs;
}

}  // namespace

// Before a program is started the result is still kScreenRows rows, all empty, so callers may
// index them. Afterwards the rows come from the live block; a caller that needs a settled screen
// waits first, for instance with WaitUntilAnswerAwaited.
std::vector<std::string> ScreenText(const RigRun& run) {
    if (run.machine.block == nullptr) return std::vector<std::string>(kScreenRows);
    const Display& display = run.machine.block->display;
    std::vector<std::string> rows(kScreenRows);
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < ScreenWidth(display); ++column) {
            // A glyph can take several bytes in UTF-8, so an offset into a row is not a screen
            // column; CellAt finds a cell by its position.
            AppendUtf8(rows[row], Cp437Glyph(VisibleCell(display, row, column).character));
        }
    }
    return rows;
}

Cell CellAt(const RigRun& run, int row, int column) {
    if (run.machine.block == nullptr) return Cell{' ', 0x07};
    const Display& display = run.machine.block->display;
    // A position off the screen reads the nearest edge cell: column 60 of a 40-column screen gives
    // column 40, and row 0 gives row 1.
    row = std::clamp(row, 1, kScreenRows);
    column = std::clamp(column, 1, ScreenWidth(display));
    return VisibleCell(display, row - 1, column - 1);
}

std::string ScreenDump(const RigRun& run, bool colours, const std::vector<CellSpan>& unread) {
    if (run.machine.block == nullptr) return "no program started\n";
    const MachineBlock& block = *run.machine.block;
    const Display& display = block.display;
    int width = ScreenWidth(display);
    char line[160];
    std::snprintf(line, sizeof line, "%s %dx25, page %d shown, cursor %d,%d%s\n",
                  display.mode == DisplayMode::Graphics ? "graphics" : "text", width, display.visiblePage,
                  display.cursorRow, display.cursorColumn, display.cursorVisible ? "" : " (hidden)");
    std::string dump = line;
    // Three blanks match the width of the "%2d|" before each row, so the ruler stands over the
    // right columns.
    std::string ruler = "   ";
    for (int column = 1; column <= width; ++column) {
        // Tens are tested first, since they are multiples of five too. Column 10 shows 1 and
        // column 40 shows 4, giving "----+----1----+----2".
        ruler += column % 10 == 0 ? static_cast<char>('0' + column / 10 % 10) : column % 5 == 0 ? '+' : '-';
    }
    dump += ruler + "\n";
    for (int row = 0; row < kScreenRows; ++row) {
        std::snprintf(line, sizeof line, "%2d|", row + 1);
        dump += line;
        for (int column = 0; column < width; ++column) {
            if (Unread(unread, row, column)) dump += '~';
            else AppendUtf8(dump, Cp437Glyph(VisibleCell(display, row, column).character));
        }
        dump += "|\n";
    }
    if (colours) {
        for (int row = 0; row < kScreenRows; ++row) {
            std::snprintf(line, sizeof line, "%2d: ", row + 1);
            dump += line + ColourRuns(display, row, unread) + "\n";
        }
    }
    if (block.lastError[0] != '\0') {
        // strnlen stops at the end of the array, so a message that fills it without a closing zero
        // is still read within bounds.
        dump +=
            "program died: " + std::string(block.lastError, strnlen(block.lastError, sizeof block.lastError)) + "\n";
    }
    return dump;
}

}  // namespace tarvelin
