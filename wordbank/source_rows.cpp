// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the rows of a compiled-in word list.
#include "wordbank/source_rows.h"

#include <charconv>

namespace tarvelin {
namespace {

// One field from `at`; leaves `at` just past the field's comma (or at the end).
std::string ReadRowField(std::string_view row, size_t& at) {
    while (at < row.size() && row[at] == ' ') ++at;
    std::string field;
    size_t comma;
    if (at < row.size() && row[at] == '"') {
        // A quote that is not closed takes the rest of the row: the comma search below then starts
        // at the row's end and finds nothing, so the fields after this one come out empty.
        size_t close = row.find('"', at + 1);
        if (close == std::string_view::npos) close = row.size();
        field = row.substr(at + 1, close - at - 1);
        // Searching from the closing quote keeps commas inside the quotes from ending the field;
        // text between that quote and the comma is dropped.
        comma = row.find(',', close);
    } else {
        comma = row.find(',', at);
        field = row.substr(at, (comma == std::string_view::npos ? row.size() : comma) - at);
    }
    at = comma == std::string_view::npos ? row.size() : comma + 1;
    return field;
}

}  // namespace

SourceRow ParseSourceRow(std::string_view row) {
    SourceRow parsed;
    size_t at = 0;
    parsed.headword = ReadRowField(row, at);
    parsed.definitions = ReadRowField(row, at);
    std::string number = ReadRowField(row, at);
    int value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill the field: "12" gives 12, while "12a", "12 " and an empty field leave
    // 0.
    if (error == std::errc{} && end == number.data() + number.size()) parsed.number = value;
    return parsed;
}

SourceRow ReadSourceRow(SourceListReader& reader) {
    if (reader.at >= reader.text.size()) return {};
    size_t end = reader.text.find('\n', reader.at);
    if (end == std::string_view::npos) end = reader.text.size();
    std::string_view row = reader.text.substr(reader.at, end - reader.at);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    // After a last row without a line feed this is one past the end, which the >= test above also
    // takes as used up.
    reader.at = end + 1;
    return ParseSourceRow(row);
}

}  // namespace tarvelin
