// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/text.h"

namespace tarvelin {

std::string Trimmed(std::string_view text, std::string_view blanks) {
    const size_t first = text.find_first_not_of(blanks);
    // Empty or all-blank text ends here; substr would throw on npos as a start.
    if (first == std::string_view::npos) return {};
    // With blank as the only trimmed character, "  ab " gives first 2, last 3, so length 2.
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

// Only ASCII a-z change, whatever the locale; accented bytes stay as they are.
std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

}  // namespace tarvelin
