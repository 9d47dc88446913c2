// SPDX-License-Identifier: GPL-3.0-or-later
// The old file of the words to review, read to be taken into the memory. Any
// bytes read without a fault: every line is either a word or counted as
// unreadable, and a file with lines but no word is not ours.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "results/words_to_review.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ReviewList list = ParseReviewList(bytes);
    const size_t lines = NonEmptyLines(bytes);
    FUZZ_REQUIRE(list.words.size() + static_cast<size_t>(list.unreadableLines) == lines);
    FUZZ_REQUIRE(list.foreign == (lines > 0 && list.words.empty()));
    return 0;
}
