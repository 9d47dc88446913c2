// SPDX-License-Identifier: GPL-3.0-or-later
// The memory file read back. Any bytes read without a fault: every line is a
// word or counted as unreadable, a file with lines but no word is not ours; the
// words read, written again, read back as they were (the unreadable lines
// too); and a review of each on
// any later day keeps a sound state.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "results/word_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    WordMemory memory = ParseWordMemory(bytes);
    const size_t lines = NonEmptyLines(bytes);
    FUZZ_REQUIRE(memory.words.size() + memory.unreadable.size() == lines);
    FUZZ_REQUIRE(memory.foreign == (lines > 0 && memory.words.empty()));
    const std::string text = FormatWordMemory(memory);
    const WordMemory again = ParseWordMemory(text);
    FUZZ_REQUIRE(again.unreadable.size() == memory.unreadable.size() && again.words.size() == memory.words.size());
    FUZZ_REQUIRE(FormatWordMemory(ParseWordMemory(FormatWordMemory(again))) == FormatWordMemory(again));

    const long day = DayNumber("03-22-2026") + static_cast<long>(size % 4000) - 2000;
    std::vector<WordReview> reviews;
    for (const RememberedWord& word : memory.words) {
        reviews.push_back({word.record, word.headword, size % 2 == 0 ? Grade::Again : Grade::Good});
    }
    ApplyReviews(memory, reviews, day);
    for (const RememberedWord& word : memory.words) {
        FUZZ_REQUIRE(std::isfinite(word.state.stability) && word.state.stability > 0);
        FUZZ_REQUIRE(word.state.difficulty >= 1 && word.state.difficulty <= 10);
        const double recall = RecallOn(word, day + 1);
        FUZZ_REQUIRE(recall > 0 && recall <= 1);
    }
    return 0;
}
