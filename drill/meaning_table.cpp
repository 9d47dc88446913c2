// SPDX-License-Identifier: GPL-3.0-or-later
// One meaning of a definitions text, found through a 10-slot table of the
// separators' positions.
#include "drill/meaning_table.h"

#include <array>

#include "drill/drill.h"
#include "drill/table_guard.h"

namespace tarvelin::drill {

std::string PickMeaningBySlotTable(std::string_view definitions, const MeaningDraw& draw) {
    std::array<long, kSeparatorSlots + 1> separatorAt{};  // slots 1 to 10
    const auto store = [&](int slot, long position) {
        if (InTable(separatorAt.size(), slot)) separatorAt[slot] = position;
    };
    const long length = static_cast<long>(definitions.size());
    int separators = 0;
    for (long position = 1; position <= length; ++position) {
        if (definitions[position - 1] != '|') continue;
        ++separators;
        store(separators, position);
        // The last meaning ends where the text ends.
        store(separators + 1, length + 1);
    }
    const int meanings = separators + 1;
    if (meanings == 1) return std::string(definitions);

    const int pick = draw(meanings);
    if (!InTable(separatorAt.size(), pick)) return {};
    const long after = pick == 1 ? 0 : separatorAt[pick - 1];  // characters from 0-based index `after`
    const long end = separatorAt[pick];                        // up to the 1-based position `end` - 1
    if (end - 1 < after) return {};
    return std::string(definitions.substr(static_cast<size_t>(after), static_cast<size_t>(end - 1 - after)));
}

std::string PickMeaningBySlotTable(std::string_view definitions) {
    return PickMeaningBySlotTable(definitions, [](int meanings) { return DrawPosition(meanings); });
}

}  // namespace tarvelin::drill
