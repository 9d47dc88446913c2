// SPDX-License-Identifier: GPL-3.0-or-later
// The file of the words to review read back. Any bytes read without a fault:
// every line is either a word or counted as unreadable, a file with lines but
// no word is not ours; and the words read, written again, read back as they were.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "results/words_to_review.h"

namespace tarvelin {
namespace {

bool SameWords(const std::vector<ReviewWord>& a, const std::vector<ReviewWord>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].record != b[i].record || a[i].timesMissed != b[i].timesMissed ||
            a[i].firstTryRights != b[i].firstTryRights || a[i].missedWhen != b[i].missedWhen ||
            a[i].headword != b[i].headword || a[i].meaningAsked != b[i].meaningAsked) {
            return false;
        }
    }
    return true;
}

}  // namespace
}  // namespace tarvelin

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ReviewList list = ParseReviewList(bytes);
    size_t lines = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) ++lines;
        at = end + 1;
    }
    FUZZ_REQUIRE(list.words.size() + static_cast<size_t>(list.unreadableLines) == lines);
    FUZZ_REQUIRE(list.foreign == (lines > 0 && list.words.empty()));
    const ReviewList again = ParseReviewList(FormatReviewList(list.words));
    FUZZ_REQUIRE(again.unreadableLines == 0);
    FUZZ_REQUIRE(SameWords(again.words, list.words));
    return 0;
}
