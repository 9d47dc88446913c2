// SPDX-License-Identifier: GPL-3.0-or-later
// The notice shown while the terminal is too small for the screen: what is
// wrong, and the way out where Tarvelin runs (a tmux pane, xterm, any other
// terminal window).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvelin {

enum class TerminalHost : uint8_t {
    Window,  // a terminal window of unknown make
    Xterm,   // xterm itself, which takes its size on its command line
    Tmux,    // a tmux pane, one row shorter than its window while the status line shows
};

// The notice's lines, each at most `columns` wide (broken between words where
// one fits), for a terminal of `rows` x `columns`.
std::vector<std::string> SizeNoticeLines(int rows, int columns, TerminalHost host);

}  // namespace tarvelin
