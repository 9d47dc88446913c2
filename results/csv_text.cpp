// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/csv_text.h"

namespace tarvelin {

// The field `say "hi", now` becomes `"say ""hi"", now"`, while a field with nothing special in it
// is copied unchanged. An empty list still gives a line end.
std::string CsvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        const std::string& field = fields[i];
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            row += field;
            continue;
        }
        row += '"';
        for (const char c : field) {
            if (c == '"') row += '"';
            row += c;
        }
        row += '"';
    }
    return row + "\r\n";
}

}  // namespace tarvelin
