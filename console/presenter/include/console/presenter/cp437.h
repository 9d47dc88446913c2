// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437, the PC's character set, as Unicode glyphs for a terminal.
#pragma once

#include <cstdint>
#include <string>

namespace tarvelin {

// How glyphs reach the terminal.
enum class TextEncoding : uint8_t {
    Utf8,
    Cp437,  // the PC's own codes, for a console whose font is a PC font
};

// The glyph a PC shows for a character code; 0 and 255 show as a blank.
char32_t Cp437Glyph(uint8_t code);

// In 40-column mode a cell is two terminal columns wide: the glyph that fills
// its right-hand column, so lines and blocks run on unbroken (a blank for letters).
char32_t Cp437RightHalf(uint8_t code);

// In 40-column mode the glyph of the left-hand column (differs from
// Cp437Glyph only for the half blocks that split a cell down the middle).
char32_t Cp437LeftHalf(uint8_t code);

// The code that shows `glyph` on a console whose font is a PC font, for the
// few codes such a console always takes as controls (backspace, line feed,
// form feed, carriage return, shifts, escape) the nearest glyph it can show;
// '?' for a glyph code page 437 lacks.
uint8_t Cp437ConsoleCode(char32_t glyph);

// Appends a glyph to a terminal's UTF-8 text.
void AppendUtf8(std::string& out, char32_t glyph);

// Appends a glyph in `encoding`.
void AppendGlyph(std::string& out, char32_t glyph, TextEncoding encoding);

}  // namespace tarvelin
