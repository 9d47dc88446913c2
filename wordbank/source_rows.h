// SPDX-License-Identifier: GPL-3.0-or-later
// The builders' compiled-in word lists: one row per line, three comma-separated
// fields (headword, definitions, entry number).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvelin {

struct SourceRow {
    std::string headword;
    std::string definitions;
    int number = 0;  // 0 when the third field is not a whole number
};

// Field rules: blanks in front of a field are skipped; a field that starts with
// a double quote runs to the next double quote and keeps all between (commas and
// trailing blanks too); any other field runs to the next comma or the row's end.
SourceRow ParseSourceRow(std::string_view row);

// A list read one row at a time, in order.
struct SourceListReader {
    std::string_view text;
    size_t at = 0;
};

// The next row of the list; an empty row once the list is used up.
SourceRow ReadSourceRow(SourceListReader& reader);

}  // namespace tarvelin
