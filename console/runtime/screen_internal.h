// SPDX-License-Identifier: GPL-3.0-or-later
// What the screen operations' files share: formatting, the graphics page's cells
// and pixels. Operation bodies call these instead of the public operations, so
// that one operation stays one safe point.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/machine/machine_block.h"
#include "screen_state.h"

namespace tarvelin {

// Raises error 5 (illegal function call) unless the argument is in range.
void Check(bool ok);

// The plain number format without the trailing blank.
std::string FormatNumber(const Number& number);
// What a template makes of the values; fails with error 5 on a text for a
// number field, a number for a text field, or values for a template without fields.
std::string FormatTemplate(std::string_view pattern, std::initializer_list<Value> values);

// PrintLine inside another operation's body: the same printing, no safe point
// of its own, so that no trap handler runs halfway through that operation.
void WriteLine(std::string_view text);

// A key answered the wait its focus was named for: the cursor serves again
// until the next wait names one.
void ForgetFocus();

// Attribute byte of a colour pair: foreground bits 0-3, background bits 4-6,
// blinking foreground (16-31) bit 7.
uint8_t TextAttribute(int foreground, int background);

// 8 x 14 glyph of a code-page-437 character: one byte a pixel row, bit 7 leftmost.
const uint8_t* GlyphRows(uint8_t character);

// ---- graphics pages (graphics.cpp) ---------------------------------------------
// Colours here are the 16 palette numbers as they show.

// Prints one character into a text cell: its glyph pixels and the text layer.
void PutGraphicsCell(GraphicsPage& page, int row, int column, uint8_t character, uint8_t attribute, int foreground,
                     int background);
// Blanks text rows top..bottom: pixels in the background, no text.
void BlankGraphicsRows(GraphicsPage& page, int top, int bottom, uint8_t attribute, int background);
// Moves text rows top+1..bottom up by one and blanks the bottom one.
void ScrollGraphicsRows(GraphicsPage& page, int top, int bottom, uint8_t attribute, int background);
// In graphics mode the background colour is the palette's colour 0: changing it
// recolours whatever shows in the old one, on every graphics page.
void RecolourGraphicsBackground(int oldBackground, int newBackground);
// Viewport = whole screen, no world window, no previous point.
void ResetGraphicsView(ScreenState& screen);

}  // namespace tarvelin
