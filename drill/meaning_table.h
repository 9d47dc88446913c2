// SPDX-License-Identifier: GPL-3.0-or-later
// The question builder's meaning pick with the draw passed in, so that the
// separator table can be tried with every meaning number.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarvelin::drill {

// How many slots the separator table has: at most 9 separators fit with the
// end-of-text slot after them.
constexpr int kSeparatorSlots = 10;

// A meaning number from 1 to `meanings`.
using MeaningDraw = std::function<int(int meanings)>;

// Meaning number `draw`(m) of the m meanings of `definitions`. A separator
// table that overflows raises error 9 for each store that does not fit; a
// meaning whose bounds did not fit raises it again and reads empty.
std::string PickMeaningBySlotTable(std::string_view definitions, const MeaningDraw& draw);

}  // namespace tarvelin::drill
