// SPDX-License-Identifier: GPL-3.0-or-later
// Text of a list turned from UTF-8 into the machine's code page 437.
#pragma once

#include <string>
#include <string_view>

namespace tarvelin {

struct CodePageText {
    std::string text;     // in code page 437
    std::string problem;  // empty when every character had a form, else what did not
};

// Letters with a form in code page 437 (é, ü, ñ ...) take it; common
// typographic marks (curly quotes, dashes, the ellipsis, a no-break space)
// become their plain forms. Anything else, and bytes that are not UTF-8,
// make `problem` say which character it was.
CodePageText ToCodePage437(std::string_view utf8);

// The other way, for files written for other programs.
std::string FromCodePage437(std::string_view text);

}  // namespace tarvelin
