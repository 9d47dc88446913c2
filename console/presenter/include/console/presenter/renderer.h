// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the wanted frame into terminal output: only the cells that differ from
// the frame last sent, with the fewest cursor moves and colour changes.
#pragma once

#include <string>

#include "console/presenter/cp437.h"
#include "console/presenter/frame.h"
#include "console/presenter/page_image.h"

namespace tarvelin {

enum class ColourDepth : uint8_t {
    TrueColour,   // the exact PC palette as 24-bit colours
    TwoFiftySix,  // the nearest fixed colours of a 256-colour palette
    Sixteen,      // the terminal's own 16 ANSI colours
};

// How the terminal is told the cursor's shape.
enum class CursorShapeControl : uint8_t {
    None,
    Decscusr,      // CSI n SP q (xterm and most emulators)
    LinuxConsole,  // CSI ? n c
};

// What the terminal shows now, as far as this side knows.
struct Renderer {
    ColourDepth depth = ColourDepth::TrueColour;
    CursorShapeControl shapes = CursorShapeControl::None;
    TextEncoding encoding = TextEncoding::Utf8;
    PageImage image;  // graphics pages in real pixels, where the terminal shows images
    int top = 0;      // where the frame's top left cell stands on a larger terminal
    int left = 0;
    int terminalRows = 0;  // the whole terminal, margin and all; 0: the frame's size
    int terminalColumns = 0;

    Frame sent;
    bool screenKnown = false;  // false: clear and draw every cell
    int foreground = -1;       // the pen; -1 unknown
    int background = -1;
    int row = -1;  // the terminal's cursor; -1 unknown
    int column = -1;
    int cursorVisible = -1;
    int cursorShape = -1;
};

// The terminal may show anything now (start, resize, a message drawn over it):
// the next frame clears it and is drawn in full.
void ForgetTerminal(Renderer& renderer);

// The SGR sequence that sets these PC colours (0-15) in the terminal's depth.
std::string PenColours(ColourDepth depth, int foreground, int background);

// Appends to `out` the bytes that make the terminal show `wanted`, and records
// it as sent. Appends nothing when the terminal already shows it.
void RenderFrame(Renderer& renderer, const Frame& wanted, std::string& out);

}  // namespace tarvelin
