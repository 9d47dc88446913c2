// SPDX-License-Identifier: GPL-3.0-or-later
// One meaning of a definitions text, picked at random.
#pragma once

#include <string>
#include <string_view>

namespace tarvelin {

// The meanings are separated by "|"; each has the same chance. The generator is
// seeded from the clock first. No blanks are trimmed.
std::string PickMeaningEvenly(std::string_view definitions);

}  // namespace tarvelin
