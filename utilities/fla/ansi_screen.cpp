// SPDX-License-Identifier: GPL-3.0-or-later
// The ANSI.SYS subset that prepared screens are written in.
#include "utilities/fla/ansi_screen.h"

#include <algorithm>
#include <vector>

namespace tarvelin {
namespace {

// Turns the bytes of a prepared screen into a grid of cells and leaves the display alone.
// ParseAnsiScreen walks the bytes once and keeps its state in a Reader: the grid, the pen and the
// cursor. Glyph stamps a cell with the pen's current colours, while ControlSequence moves the
// cursor, blanks cells or passes colour changes to SelectGraphicRendition. Rows and columns count
// from 1 and drop by 1 only to index the cells. The height has to be known before the first byte
// is read, because downward moves stop at it.
constexpr uint8_t kEscape = 27;
constexpr uint8_t kEndOfFile = 26;  // SUB
constexpr int kTabWidth = 8;
// Column 81 means that column 80 is written and the wrap is still owed. Only Glyph carries it out,
// so a full row followed by CR LF moves down one row, not two.
constexpr int kPendingWrap = kAnsiScreenColumns + 1;

// ANSI colour order (black red green yellow blue magenta cyan white) as PC palette numbers.
constexpr uint8_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Pen {
    int foreground = 7;  // ANSI colour indexes
    int background = 0;
    bool bright = false;
    bool blink = false;
    bool reverse = false;
};

// The row stays within 1 to screen.rows and the column within 1 to kPendingWrap. ESC[s can save a
// pending wrap, and ESC[u then brings it back.
struct Reader {
    AnsiScreen screen;
    Pen pen;
    int row = 1;
    int column = 1;
    int savedRow = 1;
    int savedColumn = 1;
};

AnsiCell CellOf(const Pen& pen, uint8_t character) {
    // Reverse swaps the indexes before brightness is added, so bright stays with whatever is shown
    // in front: the default pen with 1;7 gives foreground 8 on background 7.
    int shownForeground = pen.reverse ? pen.background : pen.foreground;
    int shownBackground = pen.reverse ? pen.foreground : pen.background;
    AnsiCell cell;
    cell.character = character;
    // SGR 1;31 gives index 1, palette number 4, plus 8 for bright: 12. With blink it is 28.
    cell.foreground = static_cast<uint8_t>(kPcColour[shownForeground] + (pen.bright ? 8 : 0) + (pen.blink ? 16 : 0));
    cell.background = kPcColour[shownBackground];
    cell.drawn = true;
    return cell;
}

// The screen's height from the SAUCE record at the end of the file, if any:
// 25 where its line count says 25, else the usual 24.
int ScreenRows(std::string_view bytes) {
    constexpr size_t kRecordSize = 128;
    constexpr size_t kLinesOffset = 98;  // TInfo2, little-endian
    if (bytes.size() < kRecordSize) return kAnsiScreenRows;
    const std::string_view record = bytes.substr(bytes.size() - kRecordSize);
    if (record.substr(0, 7) != "SAUCE00") return kAnsiScreenRows;
    // The casts keep a byte of 0x80 or more from becoming negative where char is signed. Bytes 25
    // and 0 give 25.
    const int lines = static_cast<uint8_t>(record[kLinesOffset]) | static_cast<uint8_t>(record[kLinesOffset + 1]) << 8;
    return lines == kAnsiFullScreenRows ? kAnsiFullScreenRows : kAnsiScreenRows;
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// A missing or zero parameter counts as `fallback`.
int Parameter(const std::vector<int>& parameters, size_t index, int fallback) {
    if (index >= parameters.size() || parameters[index] <= 0) return fallback;
    return parameters[index];
}

// Blanked cells count as drawn spaces in the pen's colours, so they cover what the display shows,
// unlike cells never touched.
void Blank(Reader& r, int row, int fromColumn) {
    for (int c = fromColumn; c <= kAnsiScreenColumns; ++c) r.screen.cells[row - 1][c - 1] = CellOf(r.pen, ' ');
}

void SelectGraphicRendition(Reader& r, const std::vector<int>& parameters) {
    if (parameters.empty()) {
        r.pen = Pen{};
        return;
    }
    // Codes apply from left to right: 0;1;33 ends bright yellow, 1;33;0 ends with the default pen.
    // Unknown codes change nothing.
    for (int p : parameters) {
        if (p == 0) {
            r.pen = Pen{};
        } else if (p == 1) {
            r.pen.bright = true;
        } else if (p == 22) {
            r.pen.bright = false;
        } else if (p == 5 || p == 6) {
            r.pen.blink = true;
        } else if (p == 25) {
            r.pen.blink = false;
        } else if (p == 7) {
            r.pen.reverse = true;
        } else if (p == 27) {
            r.pen.reverse = false;
        } else if (p >= 30 && p <= 37) {
            r.pen.foreground = p - 30;
        } else if (p == 39) {
            r.pen.foreground = Pen{}.foreground;
        } else if (p >= 40 && p <= 47) {
            r.pen.background = p - 40;
        } else if (p == 49) {
            r.pen.background = Pen{}.background;
        }
    }
}

void ControlSequence(Reader& r, uint8_t final, const std::vector<int>& parameters, bool privateMode) {
    if (privateMode) return;  // ESC[=7h, ESC[?7h and their kin: modes of the real display
    // Relative moves treat a pending wrap as column 80, so ESC[D after a full row lands on column
    // 79.
    int column = std::min(r.column, kAnsiScreenColumns);
    switch (final) {
        case 'H':
        case 'f':
            r.row = Clamp(Parameter(parameters, 0, 1), 1, r.screen.rows);
            r.column = Clamp(Parameter(parameters, 1, 1), 1, kAnsiScreenColumns);
            break;
        case 'A':
            r.row = std::max(1, r.row - Parameter(parameters, 0, 1));
            r.column = column;
            break;
        case 'B':
            r.row = std::min(r.screen.rows, r.row + Parameter(parameters, 0, 1));
            r.column = column;
            break;
        case 'C': r.column = std::min(kAnsiScreenColumns, column + Parameter(parameters, 0, 1)); break;
        case 'D': r.column = std::max(1, column - Parameter(parameters, 0, 1)); break;
        case 'J':
            if (parameters.size() == 1 && parameters[0] == 2) {
                for (int row = 1; row <= r.screen.rows; ++row) Blank(r, row, 1);
                r.row = 1;
                r.column = 1;
            }
            break;
        case 'K':
            if (parameters.empty() || parameters[0] == 0) Blank(r, r.row, column);
            break;
        case 's':
            r.savedRow = r.row;
            r.savedColumn = r.column;
            break;
        case 'u':
            r.row = r.savedRow;
            r.column = r.savedColumn;
            break;
        case 'm': SelectGraphicRendition(r, parameters); break;
        default: break;
    }
}

void Glyph(Reader& r, uint8_t character) {
    if (r.column == kPendingWrap) {
        // The column stays at kPendingWrap, so further glyphs are dropped too until something
        // moves the cursor.
        if (r.row == r.screen.rows) return;  // the screen ends here; nothing scrolls
        ++r.row;
        r.column = 1;
    }
    r.screen.cells[r.row - 1][r.column - 1] = CellOf(r.pen, character);
    ++r.column;
}

}  // namespace

AnsiScreen ParseAnsiScreen(std::string_view bytes) {
    Reader r;
    r.screen.rows = ScreenRows(bytes);
    size_t i = 0;
    while (i < bytes.size()) {
        uint8_t byte = static_cast<uint8_t>(bytes[i++]);
        // A SUB inside an escape sequence also ends up here: it breaks the sequence off and is
        // then read anew.
        if (byte == kEndOfFile) break;
        switch (byte) {
            case kEscape: {
                if (i >= bytes.size() || bytes[i] != '[') break;  // a lone ESC shows nothing
                ++i;
                std::vector<int> parameters;
                bool privateMode = false;
                bool inNumber = false;
                while (i < bytes.size()) {
                    uint8_t c = static_cast<uint8_t>(bytes[i]);
                    if (c >= '0' && c <= '9') {
                        if (!inNumber) parameters.push_back(0);
                        // The cap keeps a long run of digits from overflowing: the largest value
                        // before it applies is 9999 * 10 + 9.
                        parameters.back() = std::min(parameters.back() * 10 + (c - '0'), 9999);
                        inNumber = true;
                    } else if (c == ';') {
                        // An empty place is stored as 0, which Parameter turns into its fallback:
                        // ESC[;5H gives 0 and 5, so row 1, column 5.
                        if (!inNumber) parameters.push_back(0);
                        inNumber = false;
                    } else if (c == '=' || c == '?' || c == '>' || c == '<') {
                        privateMode = true;
                    } else if (c >= 0x40 && c <= 0x7E) {
                        break;
                    } else if (c < 0x20 || c > 0x2F) {
                        break;  // not part of a sequence: the sequence is broken off
                    }
                    // Bytes from 0x20 to 0x2F are stepped over without effect. The byte that ends
                    // the loop is not consumed, so the checks below can still look at it.
                    ++i;
                }
                if (i >= bytes.size()) break;  // cut off by the end of the file
                uint8_t final = static_cast<uint8_t>(bytes[i]);
                if (final < 0x40 || final > 0x7E) break;  // broken off: the byte is read anew
                ++i;
                ControlSequence(r, final, parameters, privateMode);
                break;
            }
            case '\r': r.column = 1; break;
            case '\n':
                r.row = std::min(r.screen.rows, r.row + 1);
                r.column = std::min(r.column, kAnsiScreenColumns);
                break;
            case '\b': r.column = std::max(1, std::min(r.column, kAnsiScreenColumns) - 1); break;
            case '\t':
                // Goes to the next of columns 9, 17, 25 and so on: column 1 gives 9, column 9
                // gives 17, and column 75 gives 81, held at 80. The cells passed over stay
                // undrawn.
                r.column =
                    std::min(kAnsiScreenColumns,
                             (std::min(r.column, kAnsiScreenColumns) - 1) / kTabWidth * kTabWidth + kTabWidth + 1);
                break;
            case 0:
            case 7:  // bell
                break;
            default: Glyph(r, byte); break;
        }
    }
    r.screen.cursorRow = r.row;
    // A wrap still pending at the end is reported as column 80, a position that exists on the
    // screen.
    r.screen.cursorColumn = std::min(r.column, kAnsiScreenColumns);
    return r.screen;
}

}  // namespace tarvelin
