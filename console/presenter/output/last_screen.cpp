// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/presenter/last_screen.h"

#include <algorithm>
#include <vector>

#include "console/presenter/cp437.h"

namespace tarvelin {

// Turns the visible page into plain text for one encoding, without colours. Rows are built first,
// trimmed of trailing blanks, and then joined from the first to the last one that shows something,
// so blank rows survive only between others.
std::string LastScreenText(const Display& display, TextEncoding encoding) {
    const bool graphics = display.mode == DisplayMode::Graphics;
    const int width = graphics || display.width != 40 ? kMaxColumns : 40;
    // The remainder keeps a page number past the last page inside the array.
    const auto& cells = graphics ? display.graphics[display.visiblePage % kGraphicsPages].text
                                 : display.text[display.visiblePage % kTextPages].cells;
    std::vector<std::string> rows;
    // These starting values make the joining loop add nothing when every row is blank.
    size_t first = kScreenRows, last = 0;
    for (int row = 0; row < kScreenRows; ++row) {
        std::string line;
        size_t kept = 0;  // length up to the last glyph that is not a blank
        for (int column = 0; column < width; ++column) {
            const char32_t glyph = Cp437Glyph(cells[row][column].character);
            AppendGlyph(line, glyph, encoding);
            if (glyph != U' ') kept = line.size();
        }
        // Counted in bytes, since a glyph may take several in UTF-8.
        line.resize(kept);
        if (!line.empty()) {
            first = std::min<size_t>(first, rows.size());
            last = rows.size();
        }
        rows.push_back(std::move(line));
    }
    std::string text;
    for (size_t row = first; row <= last && row < rows.size(); ++row) text += rows[row] + '\n';
    if (encoding == TextEncoding::Cp437 && !text.empty()) text = "\x1b[11m" + text + "\x1b[10m";
    return text;
}

}  // namespace tarvelin
