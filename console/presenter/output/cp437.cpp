// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/presenter/cp437.h"

#include <array>

namespace tarvelin {
namespace {

// Codes 1-31 and 127 show as the PC's own glyphs, not as control characters.
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    u' ', u'☺', u'☻', u'♥', u'♦', u'♣', u'♠', u'•', u'◘', u'○', u'◙', u'♂', u'♀', u'♪', u'♫', u'☼',  // 00
    u'►', u'◄', u'↕', u'‼', u'¶', u'§', u'▬', u'↨', u'↑', u'↓', u'→', u'←', u'∟', u'↔', u'▲', u'▼',  // 10
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',  // 20
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',  // 30
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',  // 40
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',  // 50
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',  // 60
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~', u'⌂',  // 70
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',  // 80
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',  // 90
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',  // A0
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',  // B0
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',  // C0
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',  // D0
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',  // E0
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u' ',  // F0
};

}  // namespace

// The table has 256 entries, so no code can index past its end. Codes 0x00, 0x20 and 0xFF all give
// a blank.
char32_t Cp437Glyph(uint8_t code) { return kGlyphs[code]; }

// In 40-column text ComposeText spreads one character over two terminal cells: this glyph goes to
// column 2n, that of Cp437RightHalf to 2n + 1. The left cell takes the character itself, except
// for the half blocks, whose halves each grow to a full cell.
char32_t Cp437LeftHalf(uint8_t code) {
    switch (code) {
    case 0xDD: return u'█';  // left half block: the whole left column
    case 0xDE: return u' ';  // right half block: nothing on the left
    default: return kGlyphs[code];
    }
}

// Carries on whatever touches the right edge of the character, so that lines and fills have no
// gaps at double width. For example 0xC3 becomes ├─, 0xCC becomes ╠═, and a letter is followed by
// a blank.
char32_t Cp437RightHalf(uint8_t code) {
    switch (code) {
    // Box pieces with a single line leaving to the right.
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC4: case 0xC5: case 0xC7:
    case 0xD0: case 0xD2: case 0xD3: case 0xD6: case 0xD7: case 0xDA:
        return u'─';
    // Box pieces with a double line leaving to the right.
    case 0xC6: case 0xC8: case 0xC9: case 0xCA: case 0xCB: case 0xCC: case 0xCD: case 0xCE: case 0xCF:
    case 0xD1: case 0xD4: case 0xD5: case 0xD8:
        return u'═';
    // Shades, blocks and bars fill the whole doubled cell.
    case 0x16: case 0xB0: case 0xB1: case 0xB2: case 0xDB: case 0xDC: case 0xDF:
        return kGlyphs[code];
    case 0xDD: return u' ';
    case 0xDE: return u'█';
    default: return u' ';
    }
}

// clang-format on
uint8_t Cp437ConsoleCode(char32_t glyph) {
    // Printable ASCII has the same codes in CP437. Taking the space here also means that the
    // blanks at 0x00 and 0xFF are never searched for. Values below 0x20 match no glyph in the loop
    // and end as '?'.
    if (glyph < 0x80 && glyph >= 0x20) return static_cast<uint8_t>(glyph);
    for (int code = 1; code < 256; ++code) {
        if (kGlyphs[code] != glyph) continue;
        switch (code) {
            // As bytes these two are backspace and line feed, which would move the cursor instead
            // of drawing.
            case 0x08:
            case 0x0A: return 0xDB;  // ◘ ◙ as a block
            case 0x0C:
            case 0x0D:
            case 0x0E:
            case 0x0F: return '*';   // ♀ ♪ ♫ ☼
            // Byte 0x1B is ESC and would start an escape sequence.
            case 0x1B: return 0x11;  // ← as ◄
            default: return static_cast<uint8_t>(code);
        }
    }
    // Reached by glyphs outside the table, such as the quadrant ▘ that PixelCell can choose.
    return '?';
}

// Each byte after the first carries six bits under the mark 10. For example ─ (U+2500) takes the
// three-byte branch and gives E2 94 80.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Adds exactly one byte for CP437, where some glyphs are replaced by a lookalike or '?', and one
// to four bytes for UTF-8.
void AppendGlyph(std::string& out, char32_t glyph, TextEncoding encoding) {
    if (encoding == TextEncoding::Cp437) {
        out += static_cast<char>(Cp437ConsoleCode(glyph));
    } else {
        AppendUtf8(out, glyph);
    }
}

}  // namespace tarvelin
