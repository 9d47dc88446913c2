// SPDX-License-Identifier: GPL-3.0-or-later
// The two word lists, compiled in from wordbank/lists/*.csv.
#pragma once

#include <string_view>

namespace tarvelin {

// LEXBLD_9's list: the header row (the notice line), the test words, the closing row.
std::string_view TestWordList();
// LEXBLD10's list: the word parts, the closing row.
std::string_view WordPartList();

}  // namespace tarvelin
