// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/presenter/size_notice.h"

#include <string_view>

#include "console/presenter/frame.h"

namespace tarvelin {
namespace {

// Words the message shown when the terminal is too small: what size is needed, what it is now, and
// advice that depends on the kind of terminal. Each sentence is broken to the terminal's width
// before it joins the list of lines.
std::string Count(int n, const char* one, const char* many) {
    return n == 1 ? std::string("one ") + one : std::to_string(n) + " " + many;
}

// "one row taller", "3 columns wider", or both.
std::string WhatIsMissing(int rows, int columns) {
    const int missingRows = kFrameRows - rows;
    const int missingColumns = kFrameColumns - columns;
    std::string taller = Count(missingRows, "row", "rows") + " taller";
    std::string wider = Count(missingColumns, "column", "columns") + " wider";
    // A dimension that is large enough has a count of zero or less, and its phrase is dropped
    // here. At least one dimension must be short for the result to make sense.
    if (missingColumns <= 0) return taller;
    if (missingRows <= 0) return wider;
    return taller + " and " + wider;
}

std::vector<std::string> Advice(int rows, int columns, TerminalHost host) {
    switch (host) {
        case TerminalHost::Tmux:
            return {"tmux's status line takes a row: make the window " + WhatIsMissing(rows, columns) + ",",
                    "or turn the status line off with: tmux set status off"};
        case TerminalHost::Xterm:
            return {"Make the window " + WhatIsMissing(rows, columns) + ", or start xterm as: xterm -geometry 80x25"};
        case TerminalHost::Window: break;
    }
    return {"Make the window " + WhatIsMissing(rows, columns) + "."};
}

// Autowrap is off: a line longer than the terminal is broken by hand, between
// words where one fits (a number split in two would misread).
void AppendBroken(std::string_view line, size_t width, std::vector<std::string>& lines) {
    // Needs a width of at least 1: with 0 a pass could remove nothing and the loop would not end.
    while (!line.empty()) {
        size_t length = line.size();
        size_t skip = 0;
        if (length > width) {
            // The search includes the position just past the width, so words that fill the line
            // exactly still fit: "make the window" at width 8 gives "make the", then "window" with
            // the blank skipped. A blank at position 0 does not count, as it would give an empty
            // line.
            const size_t blank = line.rfind(' ', width);
            const bool atBlank = blank != std::string_view::npos && blank > 0;
            length = atBlank ? blank : width;
            skip = atBlank ? 1 : 0;
        }
        lines.emplace_back(line.substr(0, length));
        line.remove_prefix(length + skip);
    }
}

}  // namespace

std::vector<std::string> SizeNoticeLines(int rows, int columns, TerminalHost host) {
    // Keeps the width at 1 or more, as AppendBroken requires.
    const size_t width = columns > 0 ? static_cast<size_t>(columns) : 1;
    std::vector<std::string> lines;
    AppendBroken("Tarvelin needs a terminal of " + std::to_string(kFrameColumns) + " x " + std::to_string(kFrameRows) +
                     "; this one is " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
                 width, lines);
    for (const std::string& line : Advice(rows, columns, host)) AppendBroken(line, width, lines);
    return lines;
}

}  // namespace tarvelin
