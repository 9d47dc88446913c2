// SPDX-License-Identifier: GPL-3.0-or-later
// The text screen: modes, pages, cursor, colours, printing with its wrapping and
// scrolling rules, clearing, the text window and reading cells back. Writes go to
// the active page; in the graphics mode they draw 8 x 14 cells of the graphics
// page and remember the character in its text layer.
#include <algorithm>
#include <cstring>

#include "console_state.h"
#include "operation.h"
#include "screen_internal.h"

namespace tarvelin {
namespace {

// Keeps the text screen in two places: the Display in Block() holds mode, pages, width and cursor,
// while the ScreenState in Con() holds colours and window rows. Printed text goes through PutItem,
// which wraps with NextRow, scrolls with ScrollWindow and stores characters with WriteCell; these
// low helpers choose between text and graphics pages, so the printing operations need not.
// Operations run inside RunOperation, check their arguments before they change anything, and call
// Changed() on the link after altering what is displayed. Rows and columns count from 1, the cell
// arrays from 0.
constexpr int kDefaultWindowBottom = kScreenRows - 1;
// Foregrounds 16 to 31 are colours 0 to 15 with blinking.
constexpr int kLastColourNumber = 31;
// All sixteen are accepted, although a cell attribute has room for only three background bits.
constexpr int kLastBackgroundNumber = 15;
constexpr int kLastScanLine = 31;

Display& Screen() { return Block().display; }
bool InGraphics() { return Screen().mode == DisplayMode::Graphics; }

uint8_t CurrentAttribute() {
    const ScreenState& s = Con().screen;
    return TextAttribute(s.foreground, s.background);
}

// The range is not checked here; callers keep row and column on the screen. In graphics mode the
// four-bit colours are passed beside the attribute, because the attribute loses the background's
// fourth bit.
void WriteCell(int row, int column, uint8_t character) {
    Display& d = Screen();
    const ScreenState& s = Con().screen;
    if (InGraphics()) {
        PutGraphicsCell(d.graphics[d.activePage], row, column, character, CurrentAttribute(), s.foreground & 15,
                        s.background & 15);
    } else {
        d.text[d.activePage].cells[row - 1][column - 1] = Cell{character, CurrentAttribute()};
    }
}

// Both rows are included. The whole stored row is blanked, also beyond the current width.
void BlankTextRows(TextPage& page, int top, int bottom, uint8_t attribute) {
    for (int r = top; r <= bottom; ++r) {
        for (Cell& cell : page.cells[r - 1]) cell = Cell{' ', attribute};
    }
}

// Blanks rows of the active page in the current colours.
void BlankRows(int top, int bottom) {
    Display& d = Screen();
    if (InGraphics()) {
        BlankGraphicsRows(d.graphics[d.activePage], top, bottom, CurrentAttribute(), Con().screen.background & 15);
    } else {
        BlankTextRows(d.text[d.activePage], top, bottom, CurrentAttribute());
    }
}

void ScrollWindow() {
    Display& d = Screen();
    const ScreenState& s = Con().screen;
    if (InGraphics()) {
        ScrollGraphicsRows(d.graphics[d.activePage], s.windowTop, s.windowBottom, CurrentAttribute(),
                           s.background & 15);
        return;
    }
    auto& cells = d.text[d.activePage].cells;
    // The source and target rows overlap, hence memmove. A window of rows 1 to 24 moves 23 rows up
    // by one and then blanks row 24; a one-row window moves nothing and is only blanked.
    std::memmove(&cells[s.windowTop - 1], &cells[s.windowTop],
                 sizeof cells[0] * static_cast<size_t>(s.windowBottom - s.windowTop));
    BlankTextRows(d.text[d.activePage], s.windowBottom, s.windowBottom, CurrentAttribute());
}

// Column 1 of the next row; the window scrolls when the cursor is on its bottom
// row. Row 25 below the window never scrolls: the cursor stays on it.
void NextRow() {
    Display& d = Screen();
    d.cursorColumn = 1;
    // The test is for equality, because a cursor on row 25 is past a window that ends at 24 and
    // must not scroll it.
    if (d.cursorRow == Con().screen.windowBottom) {
        ScrollWindow();
    } else if (d.cursorRow < kScreenRows) {
        ++d.cursorRow;
    }
}

// One printed item: it moves to the next row first when it does not fit the
// rest of this one; writing the last column leaves the cursor past the end.
void PutItem(std::string_view item) {
    Display& d = Screen();
    // At width 80 with the cursor in column 75, six cells are left, so a seven-character item
    // starts on the next row. After a write to column 80 the cursor is at 81 and nothing is left.
    int rest = d.width - d.cursorColumn + 1;
    // An item in column 1 starts there even when it is longer than a row; moving on would only
    // leave an empty row.
    if (!item.empty() && d.cursorColumn != 1 && static_cast<int>(item.size()) > rest) NextRow();
    for (char ch : item) {
        // The wrap waits for the next character, so filling the last cell of the bottom row does
        // not scroll by itself, and a full row followed by a line end leaves no blank row.
        if (d.cursorColumn > d.width) NextRow();
        WriteCell(d.cursorRow, d.cursorColumn, static_cast<uint8_t>(ch));
        ++d.cursorColumn;
    }
}

void MoveToWindowTop() {
    Display& d = Screen();
    d.cursorRow = static_cast<uint8_t>(Con().screen.windowTop);
    d.cursorColumn = 1;
}

// After a mode or width change: window rows 1 to 24, cursor at the top left.
void ResetAfterModeChange() {
    ScreenState& s = Con().screen;
    s.windowTop = 1;
    s.windowBottom = kDefaultWindowBottom;
    ResetGraphicsView(s);
    // Comes last because it reads the window top set above.
    MoveToWindowTop();
}

// The pages a text mode or width change clears: the ones written and shown.
// Other pages keep what was saved on them.
void ClearShownTextPages() {
    // Blanks in the colours in force, so a mode change must set its colours first. When both
    // numbers name the same page, the second pass changes nothing.
    Display& d = Screen();
    BlankTextRows(d.text[d.activePage], 1, kScreenRows, CurrentAttribute());
    BlankTextRows(d.text[d.visiblePage], 1, kScreenRows, CurrentAttribute());
}

void CheckCell(int row, int column) {
    Check(row >= 1 && row <= kScreenRows && column >= 1 && column <= Screen().width);
}

const Cell& ActiveCell(int row, int column) {
    Display& d = Screen();
    // Graphics pages answer from their text layer, so reading cells back works alike in both
    // modes.
    if (InGraphics()) return d.graphics[d.activePage].text[row - 1][column - 1];
    return d.text[d.activePage].cells[row - 1][column - 1];
}

}  // namespace

// Fail throws, so code after a Check can rely on the condition. Call it only inside a RunOperation
// body, where the error is caught.
void Check(bool ok) {
    if (!ok) Fail(kIllegalFunctionCall);
}

// Foreground 20 on background 1 gives 4, 0x10 and the blink bit 0x80, together 0x94. Background 9
// gives the same byte, as only its low three bits fit.
uint8_t TextAttribute(int foreground, int background) {
    int blink = foreground >= 16 ? 0x80 : 0;
    return static_cast<uint8_t>((foreground & 15) | ((background & 7) << 4) | blink);
}

void SetScreenMode(ScreenMode mode, int activePage, int visiblePage) {
    RunOperation([&] {
        Display& d = Screen();
        DisplayMode target = mode == ScreenMode::Keep       ? d.mode
                             : mode == ScreenMode::Graphics ? DisplayMode::Graphics
                                                            : DisplayMode::Text;
        bool modeChanges = target != d.mode;
        int pages = target == DisplayMode::Graphics ? kGraphicsPages : kTextPages;
        // A page left at kKeep stays the same within a mode but becomes 0 when the mode changes,
        // because the two modes have different sets of pages.
        int active = activePage != kKeep ? activePage : modeChanges ? 0 : d.activePage;
        int visible = visiblePage != kKeep ? visiblePage : modeChanges ? 0 : d.visiblePage;
        // Checked against the page count of the target mode, before the first write, so a refused
        // call leaves the screen as it was.
        Check(active >= 0 && active < pages && visible >= 0 && visible < pages);
        d.activePage = static_cast<uint8_t>(active);
        d.visiblePage = static_cast<uint8_t>(visible);
        // Without a mode change only the page numbers are set: contents, colours, window and
        // cursor stay.
        if (modeChanges) {
            // Switching modes sets the new mode's default colours, as a PC does.
            ScreenState& s = Con().screen;
            d.mode = target;
            d.width = kMaxColumns;
            if (target == DisplayMode::Graphics) {
                // The colours come before the blanking because CurrentAttribute reads them; the
                // blank cells get 0x0F here and 0x07 in the text branch.
                s.foreground = 15;
                s.background = 0;
                // Every graphics page is blanked, while the text branch spares the pages that are
                // neither active nor visible.
                for (GraphicsPage& page : d.graphics) {
                    BlankGraphicsRows(page, 1, kScreenRows, CurrentAttribute(), 0);
                }
            } else {
                s.foreground = 7;
                s.background = 0;
                ClearShownTextPages();
            }
            ResetAfterModeChange();
        }
        Con().link->Changed();
    });
}

void SetTextWidth(int columns) {
    RunOperation([&] {
        Check(columns == 40 || columns == 80);
        Display& d = Screen();
        // Asking for the width in force clears nothing. Standing before the graphics check, it
        // also lets that request pass in graphics mode, where any other width fails.
        if (columns == d.width) return;
        Check(!InGraphics());
        d.width = static_cast<uint8_t>(columns);
        ClearShownTextPages();
        ResetAfterModeChange();
        Con().link->Changed();
    });
}

void Locate(int row, int column) {
    RunOperation([&] {
        Display& d = Screen();
        const ScreenState& s = Con().screen;
        int r = row == kKeep ? d.cursorRow : row;
        // After a full row the cursor is one past the width; without the limit, keeping column 81
        // of 80 would fail the check below.
        int c = column == kKeep ? std::min<int>(d.cursorColumn, d.width) : column;
        // Outside the window only row 25 can be reached. A kept row is checked as well.
        Check((r >= s.windowTop && r <= s.windowBottom) || r == kScreenRows);
        Check(c >= 1 && c <= d.width);
        d.cursorRow = static_cast<uint8_t>(r);
        d.cursorColumn = static_cast<uint8_t>(c);
        Con().link->Changed();
    });
}

void SetCursor(CursorVisibility visible, int startLine, int stopLine) {
    RunOperation([&] {
        auto lineOk = [](int line) { return line == kKeep || (line >= 0 && line <= kLastScanLine); };
        // Both lines are checked before any of the three settings changes.
        Check(lineOk(startLine) && lineOk(stopLine));
        Display& d = Screen();
        if (visible != CursorVisibility::Keep) d.cursorVisible = visible == CursorVisibility::Visible;
        if (startLine != kKeep) d.cursorStart = static_cast<uint8_t>(startLine);
        if (stopLine != kKeep) d.cursorStop = static_cast<uint8_t>(stopLine);
        Con().link->Changed();
    });
}

// The reverse of TextAttribute: 0x94 gives foreground 4 plus kBlink and background 1. The
// background is at most 7, since the attribute holds no more.
ColourPair AttributeColours(int attribute) {
    const int blink = (attribute & 0x80) != 0 ? kBlink : 0;
    return {(attribute & 15) + blink, (attribute >> 4) & 7};
}

// Gives the numbers as they were set, so a background of 8 to 15 comes back whole, unlike one read
// from a cell's attribute.
ColourPair ColourInForce() {
    return RunOperation([] { return ColourPair{Con().screen.foreground, Con().screen.background}; });
}

void SetColour(int foreground, int background) {
    RunOperation([&] {
        Check(foreground == kKeep || (foreground >= 0 && foreground <= kLastColourNumber));
        Check(background == kKeep || (background >= 0 && background <= kLastBackgroundNumber));
        ScreenState& s = Con().screen;
        if (foreground != kKeep) s.foreground = foreground;
        if (background != kKeep && background != s.background) {
            if (InGraphics()) {
                // In graphics mode the new background also reaches what is already drawn, and this
                // call needs the old number, so it precedes the assignment. In text mode only
                // later output is affected, hence no Changed() there.
                RecolourGraphicsBackground(s.background & 15, background & 15);
                Con().link->Changed();
            }
            s.background = background;
        }
    });
}

void PrintText(std::string_view text) {
    RunOperation([&] {
        PutItem(text);
        Con().link->Changed();
    });
}

// Has no safe point and no error catch of its own, so it is meant for use inside a running
// operation, as in PrintLine.
void WriteLine(std::string_view text) {
    PutItem(text);
    NextRow();
    Con().link->Changed();
}

void PrintLine(std::string_view text) {
    RunOperation([&] { WriteLine(text); });
}

void PrintNumber(Number number, LineEnd end) {
    RunOperation([&] {
        // The trailing blank is part of the item and counts when the fit is tested: 5 prints as "
        // 5 " and needs three cells.
        PutItem(FormatNumber(number) + " ");
        if (end == LineEnd::Yes) NextRow();
        Con().link->Changed();
    });
}

void PrintWithTemplate(std::string_view pattern, std::initializer_list<Value> values, LineEnd end) {
    RunOperation([&] {
        // The formatted text is one item, so it moves to the next row as a whole when it does not
        // fit. A template error is raised before anything is printed.
        PutItem(FormatTemplate(pattern, values));
        if (end == LineEnd::Yes) NextRow();
        Con().link->Changed();
    });
}

// Clears all rows whatever the window is, but the cursor goes to the window's top row, which need
// not be row 1.
void ClearScreen() {
    RunOperation([] {
        BlankRows(1, kScreenRows);
        MoveToWindowTop();
        Con().link->Changed();
    });
}

void ClearWindowAndBottomRow() {
    RunOperation([] {
        const ScreenState& s = Con().screen;
        BlankRows(s.windowTop, s.windowBottom);
        // Row 25 is named separately because the window usually ends above it; if the window
        // includes it, blanking it again does no harm.
        BlankRows(kScreenRows, kScreenRows);
        MoveToWindowTop();
        Con().link->Changed();
    });
}

// Rows outside the window, row 25 among them when it lies below, keep their contents.
void ClearTextWindow() {
    RunOperation([] {
        const ScreenState& s = Con().screen;
        BlankRows(s.windowTop, s.windowBottom);
        MoveToWindowTop();
        Con().link->Changed();
    });
}

void SetTextWindow(int topRow, int bottomRow) {
    RunOperation([&] {
        // A window may reach row 25, and then that row scrolls with the rest.
        Check(topRow >= 1 && topRow <= bottomRow && bottomRow <= kScreenRows);
        ScreenState& s = Con().screen;
        s.windowTop = topRow;
        s.windowBottom = bottomRow;
        MoveToWindowTop();
        Con().link->Changed();
    });
}

// Opens the window to all 25 rows, one more than a mode change does. The cursor stays where it is,
// and as nothing visible changes there is no Changed().
void ResetTextWindow() {
    RunOperation([] {
        ScreenState& s = Con().screen;
        s.windowTop = 1;
        s.windowBottom = kScreenRows;
    });
}

void CopyPage(int sourcePage, int destinationPage) {
    RunOperation([&] {
        Display& d = Screen();
        int pages = InGraphics() ? kGraphicsPages : kTextPages;
        Check(sourcePage >= 0 && sourcePage < pages && destinationPage >= 0 && destinationPage < pages);
        if (InGraphics()) {
            // The assignment takes the whole page with its text layer, so cells read back from the
            // copy match its source.
            d.graphics[destinationPage] = d.graphics[sourcePage];
        } else {
            d.text[destinationPage] = d.text[sourcePage];
        }
        Con().link->Changed();
    });
}

// For a cell off the screen the error handler runs; if it resumes, RunOperation returns 0.
int CellAttribute(int row, int column) {
    return RunOperation([&] {
        CheckCell(row, column);
        return static_cast<int>(ActiveCell(row, column).attribute);
    });
}

int CellCharacter(int row, int column) {
    return RunOperation([&] {
        CheckCell(row, column);
        return static_cast<int>(ActiveCell(row, column).character);
    });
}

int CursorColumn() {
    return RunOperation([] {
        const Display& d = Screen();
        // A cursor waiting past a full row is reported in the last column: 81 of 80 reads as 80.
        return std::min<int>(d.cursorColumn, d.width);
    });
}

int CursorRow() {
    return RunOperation([] { return static_cast<int>(Screen().cursorRow); });
}

ScreenChangesTogether::ScreenChangesTogether() { Con().link->HoldChanges(); }

// As a destructor it also runs when an operation in the scope throws, such as at the program's
// end, so each hold is matched by a release.
ScreenChangesTogether::~ScreenChangesTogether() { Con().link->LetChangesGo(); }

}  // namespace tarvelin
