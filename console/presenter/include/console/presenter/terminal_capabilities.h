// SPDX-License-Identifier: GPL-3.0-or-later
// What the user's terminal can show, from TERM, COLORTERM and terminfo.
#pragma once

#include <string>
#include <string_view>

#include "console/presenter/renderer.h"
#include "console/presenter/size_notice.h"

namespace tarvelin {

struct TerminalCapabilities {
    std::string name;       // TERM
    bool terminfo = false;  // setupterm found a description of it
    ColourDepth depth = ColourDepth::Sixteen;
    TextEncoding encoding = TextEncoding::Utf8;
    // Said once the run is over: the locale's character set cannot show the
    // PC's glyphs and the terminal's is unknown (empty: nothing to say).
    std::string encodingWarning;
    CursorShapeControl shapes = CursorShapeControl::None;
    TerminalHost host = TerminalHost::Window;  // what the user can make larger
    // A tmux pane or a GNU screen window: the multiplexer, not the terminal,
    // reads what is sent, and takes an APC string for a title.
    bool multiplexer = false;
    // A GNU screen window: screen answers for itself, and hands a control
    // string on to the terminal it runs in, which is asked what it is so.
    bool gnuScreen = false;
    bool quadrants = true;  // its font has the quarter blocks (the Linux console's has not)
    // The terminal keeps the shell's screen aside while the program runs: not
    // the Linux console (by its terminfo), nor GNU screen (by its default);
    // there the program's last screen is still shown when the run ends.
    bool alternateScreen = true;
    // Sequences for entering and leaving full-screen use (terminfo's, else
    // xterm's, sent even where there is no alternate screen: harmless there).
    std::string enterScreen;  // alternate screen
    std::string leaveScreen;
    std::string enterKeypad;  // keypad transmit mode: the sequences terminfo lists
    std::string leaveKeypad;
};

// A GNU screen window, as STY and TERM tell (a tmux pane started inside screen
// has STY too, and screen inside tmux has TMUX: TERM tells the inner one).
bool InsideGnuScreen(std::string_view term, const char* sty, const char* tmux);

// Where the terminal runs, as its environment tells: a tmux pane, else xterm
// (which names its version to the programs it starts), else a window.
TerminalHost TerminalHostOf(std::string_view term, const char* tmux, const char* sty, const char* xtermVersion);

// Whether TERM, TMUX and STY tell of a tmux pane or a GNU screen window.
bool InsideMultiplexer(std::string_view term, const char* tmux, const char* sty);

// Whether the terminal has an alternate screen: its terminfo entry names one
// (`smcup`: has it, unknown without an entry) and it is no GNU screen window,
// which shows none unless told to.
bool HasAlternateScreen(bool terminfo, bool smcup, bool gnuScreen);

// Calls setupterm for TERM (ncursesw's terminfo layer) and works out the rest.
TerminalCapabilities LoadTerminalCapabilities();

// The colours to use: 24-bit where COLORTERM or terminfo's RGB or Tc says so,
// the 256-colour palette where terminfo counts 256 colours, else 16.
ColourDepth ColourDepthOf(std::string_view colourTerm, bool rgbFlag, int colours);

// How glyphs are sent under a locale whose character set is `codeset`: UTF-8,
// or the PC's own codes on the Linux console (its font is a PC font);
// elsewhere UTF-8 with a warning for the end of the run.
void ChooseEncoding(std::string_view codeset, TerminalCapabilities& caps);

}  // namespace tarvelin
