// SPDX-License-Identifier: GPL-3.0-or-later
// A field of a flashcard export that holds HTML, reduced to its text.
#pragma once

#include <string>
#include <string_view>

namespace tarvelin {

// Tags go; a line break or a block's end becomes "; " (it parts meanings in
// such exports), entities become their characters (in UTF-8), runs of blanks
// one blank.
std::string HtmlToText(std::string_view html);

}  // namespace tarvelin
