// SPDX-License-Identifier: GPL-3.0-or-later
// Text as the programs compare and show it. The case changes touch only A-Z and
// a-z: names and words in code page 437 keep every other byte.
#pragma once

#include <string>
#include <string_view>

namespace tarvelin {

// The text without the `blanks` at either end; empty when it holds nothing else.
std::string Trimmed(std::string_view text, std::string_view blanks = " ");
// The text with a-z made A-Z.
std::string UpperCase(std::string_view text);
// The text with A-Z made a-z.
std::string Lowered(std::string_view text);

}  // namespace tarvelin
