// SPDX-License-Identifier: GPL-3.0-or-later
// The user's guide: any text cuts into screen lines that fit the viewer, with
// no tab or line end left in them.
#include "fuzz/fuzz_support.h"
#include "utilities/qvdoc/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    std::vector<DocumentLine> lines = DocumentLines(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const DocumentLine& line : lines) {
        FUZZ_REQUIRE(static_cast<int>(line.text.size()) <= kDocumentWidth);
        FUZZ_REQUIRE(line.text.find_first_of("\t\n") == std::string::npos);
    }
    return 0;
}
