// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 to code page 437 through the presenter's own table, so that a letter
// shows on the screen as it stood in the file.
#include "wordlists/code_page.h"

#include <cstdio>
#include <unordered_map>

#include "console/presenter/cp437.h"

namespace tarvelin {
namespace {

const std::unordered_map<char32_t, char>& CodeOfGlyph() {
    static const std::unordered_map<char32_t, char> table = [] {
        std::unordered_map<char32_t, char> codes;
        for (int code = 128; code < 256; ++code) {
            codes.emplace(Cp437Glyph(static_cast<uint8_t>(code)), static_cast<char>(code));
        }
        return codes;
    }();
    return table;
}

// Marks a word processor puts in where plain ones were meant.
const char* PlainForm(char32_t c) {
    switch (c) {
        case U'\u00A0': return " ";
        case U'\u2018':
        case U'\u2019':
        case U'\u201B':
        case U'\u2032': return "'";
        case U'\u201C':
        case U'\u201D':
        case U'\u201F':
        case U'\u2033': return "\"";
        case U'\u2010':
        case U'\u2011':
        case U'\u2012':
        case U'\u2013':
        case U'\u2014':
        case U'\u2212': return "-";
        case U'\u2026': return "...";
        default: return nullptr;
    }
}

// The next character of `text` from `at`, which moves past it; U+FFFD for a
// byte that starts no valid sequence.
char32_t NextCharacter(std::string_view text, size_t& at, bool& valid) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    valid = true;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (lead >= 0xF5) length = 0;
    char32_t c = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    if (length == 0 || at + length > text.size()) {
        valid = false;
        ++at;
        return U'\uFFFD';
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            valid = false;
            ++at;
            return U'\uFFFD';
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no characters.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        valid = false;
        ++at;
        return U'\uFFFD';
    }
    at += length;
    return c;
}

}  // namespace

CodePageText ToCodePage437(std::string_view utf8) {
    CodePageText result;
    result.text.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        bool valid = true;
        const char32_t c = NextCharacter(utf8, at, valid);
        if (!valid) {
            if (result.problem.empty()) result.problem = "it is not UTF-8 text";
            continue;
        }
        if (c < 0x80) {
            // Control characters have no place in a word or a meaning.
            if (c < 0x20 || c == 0x7F) {
                if (result.problem.empty()) result.problem = "it holds a control character";
                continue;
            }
            result.text += static_cast<char>(c);
            continue;
        }
        if (const char* plain = PlainForm(c)) {
            result.text += plain;
            continue;
        }
        const auto found = CodeOfGlyph().find(c);
        if (found != CodeOfGlyph().end()) {
            result.text += found->second;
            continue;
        }
        if (result.problem.empty()) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            std::string shown;
            AppendUtf8(shown, c);
            result.problem = "the character " + shown + " (" + code + ") has no form on the PC screen";
        }
    }
    return result;
}

std::string FromCodePage437(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) AppendUtf8(out, Cp437Glyph(static_cast<uint8_t>(c)));
    return out;
}

}  // namespace tarvelin
