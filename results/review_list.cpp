// SPDX-License-Identifier: GPL-3.0-or-later
// The old list of words to review, read to be taken into the memory.
#include <algorithm>
#include <charconv>
#include <set>

#include "results/user_files.h"
#include "results/words_to_review.h"

namespace tarvelin {
namespace {

constexpr int kFields = 6;
constexpr long kLastRecord = 9999;

// The conversion must end exactly at the end of the field, so blanks around the number or letters
// after it make it fail.
bool ReadWhole(std::string_view text, long& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// "mm-dd-yyyy hh:mm", digits where digits belong.
bool IsWhen(std::string_view text) {
    // A 0 in the shape stands for any digit and every other character for itself; month, day and
    // hour are not checked for range.
    static constexpr std::string_view kShape = "00-00-0000 00:00";
    if (text.size() != kShape.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return false;
    }
    return true;
}

bool IsPlainText(std::string_view text) {
    // Without the cast, bytes from 128 up would be negative where `char` is signed and would count
    // as control characters.
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

bool ParseLine(std::string_view line, ReviewWord& word) {
    const std::vector<std::string_view> fields = TabFields(line);
    if (fields.size() != kFields) return false;
    long record = 0, missed = 0, rights = 0;
    if (!ReadWhole(fields[0], record) || record < 1 || record > kLastRecord) return false;
    if (!ReadWhole(fields[1], missed) || missed < 1 || missed > 32767) return false;
    if (!ReadWhole(fields[2], rights) || rights < 0 || rights >= kRightsToLearn) return false;
    if (!IsWhen(fields[3]) || fields[4].empty() || !IsPlainText(fields[4]) || !IsPlainText(fields[5])) return false;
    // `word` is filled only after every field has passed, with texts copied out of the line's
    // views so that they outlive the file's text.
    word = {record,
            static_cast<int>(missed),
            static_cast<int>(rights),
            std::string(fields[3]),
            std::string(fields[4]),
            std::string(fields[5])};
    return true;
}

}  // namespace

ReviewList ParseReviewList(std::string_view text) {
    ReviewList list;
    const std::vector<std::string_view> lines = TextLines(text);
    std::set<long> seen;
    for (const std::string_view line : lines) {
        ReviewWord word;
        // A record number is noted only for a line that parsed, so a broken line does not block a
        // later good one. Of two good lines with the same number the first is kept, and the second
        // counts as unreadable.
        if (ParseLine(line, word) && seen.insert(word.record).second) {
            list.words.push_back(std::move(word));
        } else {
            ++list.unreadableLines;
        }
    }
    // One usable line is enough for the list not to be foreign, and a text without lines is not
    // foreign either.
    list.foreign = !lines.empty() && list.words.empty();
    return list;
}

std::string ReviewFileName(std::string_view historyFileName) { return CompanionFileName(historyFileName, "RVW"); }

ReviewList ReadReviewList(std::string_view historyFileName) {
    const std::optional<std::string> text = ReadWholeFile(ReviewFileName(historyFileName));
    return text ? ParseReviewList(*text) : ReviewList{};
}

}  // namespace tarvelin
