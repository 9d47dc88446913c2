// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's screen and its keys.
#include "utilities/qvdoc/document_viewer.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/key_press.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"

namespace tarvelin {
namespace {

// The document viewer's colours.
constexpr ColourPair kKeyBar{Black, White};

constexpr int kColumns = 80;
constexpr int kTextColour = 7;
constexpr int kHeadingColour = 14;
constexpr int kBackground = 1;

std::string Padded(std::string text) {
    // Cuts longer text as well as filling shorter text, so each printed row covers the old one
    // completely and stays within 80 columns.
    text.resize(kColumns, ' ');
    return text;
}

void PrintRow(int row, int foreground, int background, const std::string& text) {
    Locate(row, 1);
    SetColour(foreground, background);
    PrintText(Padded(text));
}

void DrawKeyBar() {
    // The ending zero lets the arrow glyphs serve as an ordinary text part.
    static constexpr char kArrowKeys[] = {' ', kUpArrow, ' ', kDownArrow, '\0'};
    struct Part {
        const char* text;
        bool key;
    };
    Locate(25, 1);
    int used = 0;
    for (Part part : {Part{kArrowKeys, true},
                      {" Line   ", false},
                      {"PgUp PgDn", true},
                      {" Page   ", false},
                      {"Home End", true},
                      {" Start, End   ", false},
                      {"Esc Q", true},
                      {" Back to Tarvelin", false}}) {
        SetColour(part.key ? Red : Black, White);
        PrintText(part.text);
        used += static_cast<int>(std::string(part.text).size());
    }
    SetColour(kKeyBar);
    // Fills the rest of the row: the parts above take 73 columns, which leaves 7. Longer labels
    // must keep the sum within 80, or the count goes negative.
    PrintText(std::string(kColumns - used, ' '));
}

void Draw(const std::vector<DocumentLine>& lines, int top) {
    int total = static_cast<int>(lines.size());
    int last = std::min(total, top + kViewRows);
    std::string where = "Lines " + std::to_string(total == 0 ? 0 : top + 1) + "-" + std::to_string(last) + " of " +
                        std::to_string(total) + " ";
    std::string title = " Tarvelin - The User's Guide";
    // The blanks between push the line numbers to the right edge.
    PrintRow(1, 0, 3, title + std::string(kColumns - title.size() - where.size(), ' ') + where);
    for (int i = 0; i < kViewRows; ++i) {
        int index = top + i;
        if (index < total) {
            const DocumentLine& line = lines[index];
            // The leading blank starts the text in column 2, so a line of 78 characters ends in
            // column 79.
            PrintRow(2 + i, line.heading ? kHeadingColour : kTextColour, kBackground, " " + line.text);
        } else {
            PrintRow(2 + i, kTextColour, kBackground, "");
        }
    }
}

}  // namespace

void ViewDocument(const std::vector<DocumentLine>& lines) {
    // A document that fits in one view gives 0, which leaves nothing to scroll.
    int lastTop = std::max(0, static_cast<int>(lines.size()) - kViewRows);
    int top = 0;
    SetCursor(CursorVisibility::Hidden);
    // Drawn once, outside the loop, because Draw repaints only the title and the text rows.
    DrawKeyBar();
    for (;;) {
        Draw(lines, top);
        const KeyPress key = WaitForKey();
        if (key == Keys::Esc || key.IsLetter('q')) break;
        top = ScrolledTop(key, top, kViewRows, lastTop);
    }
    SetCursor(CursorVisibility::Visible);
}

}  // namespace tarvelin
