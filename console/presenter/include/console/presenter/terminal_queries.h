// SPDX-License-Identifier: GPL-3.0-or-later
// What the terminal says of itself when asked at start-up: whether it shows
// images (kitty graphics, sixel), whether it takes 24-bit colours, and the
// pixel size of its cells. Asked once, before keys are decoded, so that no
// answer is ever taken for a key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/presenter/renderer.h"
#include "console/presenter/terminal_capabilities.h"

namespace tarvelin {

struct TerminalAnswers {
    bool kittyGraphics = false;
    bool sixel = false;       // a 4 among the primary device attributes
    bool trueColour = false;  // its terminfo, asked through the terminal, has RGB
    bool xterm = false;       // its version answer names XTerm, whose sixels have limits
    bool tmux = false;        // its version answer names tmux, which takes 256 colours wherever it runs
    int colours = 0;          // its terminfo's colour count, asked through the terminal; 0: not said
    int cellWidth = 0;        // pixels; 0: not said
    int cellHeight = 0;
    int windowWidth = 0;  // pixels of the text area; 0: not said
    int windowHeight = 0;
    bool complete = false;  // the device attributes came, so nothing else is on its way
    std::string typed;      // bytes that were no answer: keys typed meanwhile
};

// The questions, in one write; the device attributes come last, since every
// terminal answers them and answers come in order. A multiplexer is not asked
// of kitty graphics: it would take the question for a title, and its panes
// have no place for such pictures. Inside GNU screen the version and the
// device attributes are asked of the terminal screen runs in, whose colours
// screen passes on.
std::string TerminalQuestions(const TerminalCapabilities& caps);

// Takes the answers out of `bytes` (all that has arrived so far). Returns the
// bytes at the end that may be the start of an answer still arriving.
std::string_view ReadTerminalAnswers(std::string_view bytes, TerminalAnswers& answers);

// Asks the terminal on standard output (already in raw mode) and reads the
// answers from standard input: up to a quarter of a second for a first answer
// (a terminal just opened, or one over a slow link, needs more than a tenth),
// a little longer for the rest once one has come. Later answers are "no";
// the key decoder drops them.
TerminalAnswers QueryTerminal(const TerminalCapabilities& caps);

// Puts what the terminal said to use.
void UseTerminalAnswers(const TerminalAnswers& answers, TerminalCapabilities& caps, Renderer& renderer);

}  // namespace tarvelin
