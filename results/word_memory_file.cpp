// SPDX-License-Identifier: GPL-3.0-or-later
// The memory as a file: one word a line, read with damaged lines left out,
// written whole; and the old list of words to review taken in while there is
// no memory yet.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "console/console.h"
#include "results/user_files.h"
#include "results/word_memory.h"
#include "results/words_to_review.h"

namespace tarvelin {
namespace {

// Turns the memory of words into text and back, and calendar dates into day counts and back. On
// reading, a line becomes a word only when ParseLine accepts all its fields; other lines are kept
// apart and written back after the words. The words are left sorted by record, the order that
// ApplyReviews searches by. ReadUserMemory is the way in for a user: it parses the memory file if
// that can be read, and otherwise builds a memory from the old review list.
constexpr char kSeparator = '\t';
constexpr int kFields = 10;
// Beyond the bank: the words of a word list are numbered from 10001 (kFirstListRecord).
constexpr long kLastRecord = 9999999;
constexpr long kMostReviews = 1000000;
constexpr long kMostSeconds = 32767;
constexpr double kLeastStability = 0.001;
constexpr double kGreatestStability = 36500;
constexpr std::string_view kAgain = "again";
constexpr std::string_view kGood = "good";

// The whole text must be the number: "12a" stops early and fails, as do a leading space, a plus
// sign and an overflow. `value` may already be changed when this returns false.
bool ReadWhole(std::string_view text, long& value, long least, long most) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value >= least && value <= most;
}

bool ReadReal(std::string_view text, double& value, double least, double most) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which must not get into a memory state.
    return error == std::errc{} && end == text.data() + text.size() && std::isfinite(value) && value >= least &&
           value <= most;
}

bool IsPlainText(std::string_view text) {
    // The cast keeps bytes from 128 up, such as accented letters, from counting as negative and so
    // as control characters.
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// May leave `word` half filled when it returns false, so the caller must then drop it.
bool ParseLine(std::string_view line, RememberedWord& word) {
    const std::vector<std::string_view> f = TabFields(line);
    // The count is checked first, as the code below indexes the fields up to f[9].
    if (f.size() != kFields || f[1].empty() || !IsPlainText(f[1])) return false;
    long reviews = 0, lapses = 0, used = 0, allowed = 0;
    // The tests run left to right, so `reviews` is already read when it becomes the upper limit of
    // `lapses`: 3 reviews with 4 lapses refuse the line.
    const bool numbers = ReadWhole(f[0], word.record, 1, kLastRecord) &&
                         ReadReal(f[2], word.state.stability, kLeastStability, kGreatestStability) &&
                         ReadReal(f[3], word.state.difficulty, 1, 10) && ReadWhole(f[5], reviews, 1, kMostReviews) &&
                         ReadWhole(f[6], lapses, 0, reviews) && ReadWhole(f[8], used, 0, kMostSeconds) &&
                         ReadWhole(f[9], allowed, 0, kMostSeconds);
    word.lastReviewDay = DayNumber(f[4]);
    if (!numbers || word.lastReviewDay < 0 || (f[7] != kAgain && f[7] != kGood)) return false;
    word.headword = std::string(f[1]);
    word.reviews = static_cast<int>(reviews);
    word.lapses = static_cast<int>(lapses);
    word.missed = f[7] == kAgain;
    word.lastSecondsUsed = static_cast<int>(used);
    word.lastSecondsAllowed = static_cast<int>(allowed);
    return true;
}

std::string DateOfDay(long day) {
    // Civil date from a day count (days since 01-01-1970), proleptic Gregorian.
    const long z = day + 719468;
    // An era is 400 years, or 146097 days. The subtraction makes the division round down for
    // negative counts too.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long dayOfEra = z - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0. Day 0 has dayOfYear 306, so shifted is 10: month 1, day 1, and
    // the year goes up by one to 1970.
    const long shifted = (5 * dayOfYear + 2) / 153;
    const long dayOfMonth = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const long month = shifted < 10 ? shifted + 3 : shifted - 9;
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%02ld-%02ld-%04ld", month, dayOfMonth, year);
    return text;
}

// Keeps six significant digits, so 12.3456789 is read back as 12.3457.
std::string Real(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// A tab or line end inside a headword would break the line into wrong fields, and ParseLine would
// refuse it on the next read.
std::string FieldText(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    return text;
}

// The old list's words, each a word missed once at its last miss and due now.
WordMemory TakeInReviewList(const ReviewList& list, long today) {
    WordMemory memory;
    for (const ReviewWord& old : list.words) {
        RememberedWord word;
        word.record = old.record;
        word.headword = old.headword;
        word.state = FirstMemoryState(Grade::Again);
        const long missedOn = DayNumber(std::string_view(old.missedWhen).substr(0, 10));
        // A date that is unreadable, today or later becomes yesterday. DueDay lies at least one
        // day after the last review, so a word reviewed today could not be due today.
        word.lastReviewDay = missedOn >= 0 && missedOn < today ? missedOn : today - 1;
        word.reviews = old.timesMissed + old.firstTryRights;
        word.lapses = old.timesMissed;
        word.missed = true;
        memory.words.push_back(std::move(word));
    }
    // The old list has the newest miss first, but the memory must be in record order.
    std::sort(memory.words.begin(), memory.words.end(),
              [](const RememberedWord& a, const RememberedWord& b) { return a.record < b.record; });
    return memory;
}

}  // namespace

// The reverse of DateOfDay, for the years 1970 to 9999. The length is tested before any character
// is looked at.
long DayNumber(std::string_view dateText) {
    long month = 0, day = 0, year = 0;
    if (dateText.size() != 10 || dateText[2] != '-' || dateText[5] != '-' ||
        !ReadWhole(dateText.substr(0, 2), month, 1, 12) || !ReadWhole(dateText.substr(3, 2), day, 1, 31) ||
        !ReadWhole(dateText.substr(6, 4), year, 1970, 9999)) {
        return -1;
    }
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 02-29-2024 passes, while 02-29-2100 is refused, as 2100 divides by 100 but not by 400.
    if (day > kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0)) return -1;
    // January and February belong to the year before, as in DateOfDay. 01-01-1970 gives y 1969,
    // era 4, yearOfEra 369 and dayOfYear 306, which comes to 0.
    const long y = month <= 2 ? year - 1 : year;
    const long era = y / 400;
    const long yearOfEra = y - era * 400;
    const long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

long TodayOnMachine() { return DayNumber(DateText()); }

std::string MemoryFileName(std::string_view historyFileName) { return CompanionFileName(historyFileName, "MEM"); }

WordMemory ParseWordMemory(std::string_view text) {
    WordMemory memory;
    const std::vector<std::string_view> lines = TextLines(text);
    std::set<long> seen;
    for (const std::string_view line : lines) {
        RememberedWord word;
        // Only a line that parses claims its record number. When two lines have the same record,
        // the first becomes the word and the second is kept as unreadable.
        if (ParseLine(line, word) && seen.insert(word.record).second) {
            memory.words.push_back(std::move(word));
        } else {
            memory.unreadable.emplace_back(line);
        }
    }
    // One readable line is enough to make the file a memory; an empty file is not foreign.
    memory.foreign = !lines.empty() && memory.words.empty();
    std::sort(memory.words.begin(), memory.words.end(),
              [](const RememberedWord& a, const RememberedWord& b) { return a.record < b.record; });
    return memory;
}

std::string FormatWordMemory(const WordMemory& memory) {
    std::string text;
    text.reserve(memory.words.size() * 80);
    for (const RememberedWord& w : memory.words) {
        text += std::to_string(w.record) + kSeparator + FieldText(w.headword) + kSeparator + Real(w.state.stability) +
                kSeparator + Real(w.state.difficulty) + kSeparator + DateOfDay(w.lastReviewDay) + kSeparator +
                std::to_string(w.reviews) + kSeparator + std::to_string(w.lapses) + kSeparator +
                std::string(w.missed ? kAgain : kGood) + kSeparator + std::to_string(w.lastSecondsUsed) + kSeparator +
                std::to_string(w.lastSecondsAllowed) + "\r\n";
    }
    // A line that cannot be read may be mended by hand: it is never dropped.
    for (const std::string& line : memory.unreadable) text += line + "\r\n";
    return text;
}

WordMemory ReadWordMemory(const std::string& fileName) {
    const std::optional<std::string> text = ReadWholeFile(fileName);
    return text ? ParseWordMemory(*text) : WordMemory{};
}

std::string WriteWordMemory(const std::string& fileName, const WordMemory& memory) {
    // A foreign memory has no words, only lines, so it is turned away before the file is touched.
    if (memory.foreign) return "it is not a memory of words";
    return ReplaceWholeFile(fileName, FormatWordMemory(memory));
}

std::string WordMemoryTrouble(const WordMemory& memory, const std::string& fileName) {
    // Tested first, because every line of a foreign file is in `unreadable` as well.
    if (memory.foreign) return fileName + " is not a memory of words: it is left as it is.";
    const size_t unreadable = memory.unreadable.size();
    if (unreadable == 1) return "One line of " + fileName + " cannot be read: it is kept as it stands.";
    if (unreadable > 1) {
        return std::to_string(unreadable) + " lines of " + fileName + " cannot be read: they are kept as they stand.";
    }
    return {};
}

WordMemory ReadUserMemory(std::string_view historyFileName, long today) {
    const std::string fileName = MemoryFileName(historyFileName);
    // Any memory file that can be read wins, even an empty or foreign one; the old list is not
    // looked at then.
    if (const std::optional<std::string> text = ReadWholeFile(fileName)) return ParseWordMemory(*text);
    return TakeInReviewList(ReadReviewList(historyFileName), today);
}

}  // namespace tarvelin
