// What the user's terminal can show, from TERM, COLORTERM and terminfo.
#pragma once

#include <string>

#include "console/presenter/renderer.h"

namespace tarvelin {

struct TerminalCapabilities {
    std::string name;       // TERM
    bool terminfo = false;  // setupterm found a description of it
    ColourDepth depth = ColourDepth::Sixteen;
    CursorShapeControl shapes = CursorShapeControl::None;
    bool quadrants = true;  // its font has the quarter blocks (the Linux console's has not)
    // Sequences for entering and leaving full-screen use (terminfo's, else xterm's).
    std::string enterScreen;  // alternate screen
    std::string leaveScreen;
    std::string enterKeypad;  // keypad transmit mode: the sequences terminfo lists
    std::string leaveKeypad;
};

// Calls setupterm for TERM (ncursesw's terminfo layer) and works out the rest.
TerminalCapabilities LoadTerminalCapabilities();

}  // namespace tarvelin
