// SPDX-License-Identifier: GPL-3.0-or-later
// Word-list rows: any list reads row by row to its end, one row per line, each
// field a piece of its own line.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "wordbank/source_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SourceListReader reader{text};
    size_t rows = 0;
    while (reader.at < text.size()) {
        size_t before = reader.at;
        SourceRow row = ReadSourceRow(reader);
        FUZZ_REQUIRE(reader.at > before);
        size_t lineEnd = std::min(text.find('\n', before), text.size());
        std::string_view line = text.substr(before, lineEnd - before);
        FUZZ_REQUIRE(line.find(row.headword) != std::string_view::npos);
        FUZZ_REQUIRE(line.find(row.definitions) != std::string_view::npos);
        ++rows;
    }
    FUZZ_REQUIRE(rows <= static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    SourceRow whole = ParseSourceRow(text);
    FUZZ_REQUIRE(whole.headword.size() <= size && whole.definitions.size() <= size);
    return 0;
}
