// SPDX-License-Identifier: GPL-3.0-or-later
// The question builder's duplicate rule with the record draw passed in, so that
// collisions can be staged.
#pragma once

#include <functional>
#include <vector>

namespace tarvelin::drill {

// A bank record number (DrawRecord in the drill).
using RecordDraw = std::function<int()>;

// The record for choice `choice` of `choices`: drawn, and redrawn once for each
// earlier choice (1 to choice - 1, in order) it equals; the last choice starts
// afresh whenever the redraw still equals the choice it collided with.
// Earlier choices are not compared again.
int DrawChoiceRecord(const std::vector<double>& choiceEntries, int choice, int choices, const RecordDraw& draw);

}  // namespace tarvelin::drill
