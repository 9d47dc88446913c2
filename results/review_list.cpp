// SPDX-License-Identifier: GPL-3.0-or-later
// The words to review as a list and as a file: read, changed by a drill's
// answers, written whole.
#include <algorithm>
#include <charconv>
#include <set>

#include "console/console.h"
#include "console/screen_kit.h"
#include "results/notice_box.h"
#include "results/user_files.h"
#include "results/words_to_review.h"

namespace tarvelin {
namespace {

constexpr char kSeparator = '\t';
constexpr int kFields = 6;
constexpr long kLastRecord = 9999;

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t at = line.find(kSeparator);
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return fields;
        line.remove_prefix(at + 1);
    }
}

bool ReadWhole(std::string_view text, long& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// "mm-dd-yyyy hh:mm", digits where digits belong.
bool IsWhen(std::string_view text) {
    static constexpr std::string_view kShape = "00-00-0000 00:00";
    if (text.size() != kShape.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return false;
    }
    return true;
}

bool IsPlainText(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

bool ParseLine(std::string_view line, ReviewWord& word) {
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() != kFields) return false;
    long record = 0, missed = 0, rights = 0;
    if (!ReadWhole(fields[0], record) || record < 1 || record > kLastRecord) return false;
    if (!ReadWhole(fields[1], missed) || missed < 1 || missed > 32767) return false;
    if (!ReadWhole(fields[2], rights) || rights < 0 || rights >= kRightsToLearn) return false;
    if (!IsWhen(fields[3]) || fields[4].empty() || !IsPlainText(fields[4]) || !IsPlainText(fields[5])) return false;
    word = {record,
            static_cast<int>(missed),
            static_cast<int>(rights),
            std::string(fields[3]),
            std::string(fields[4]),
            std::string(fields[5])};
    return true;
}

// Fields cannot hold a tab or a line end: those become blanks.
std::string FieldText(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    return text;
}

}  // namespace

ReviewList ParseReviewList(std::string_view text) {
    ReviewList list;
    int lines = 0;
    std::set<long> seen;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        ++lines;
        ReviewWord word;
        if (ParseLine(line, word) && seen.insert(word.record).second) {
            list.words.push_back(std::move(word));
        } else {
            ++list.unreadableLines;
        }
    }
    list.foreign = lines > 0 && list.words.empty();
    return list;
}

std::string FormatReviewList(const std::vector<ReviewWord>& words) {
    std::string text;
    for (const ReviewWord& word : words) {
        text += std::to_string(word.record) + kSeparator + std::to_string(word.timesMissed) + kSeparator +
                std::to_string(word.firstTryRights) + kSeparator + word.missedWhen + kSeparator +
                FieldText(word.headword) + kSeparator + FieldText(word.meaningAsked) + "\r\n";
    }
    return text;
}

void ApplyDrillAnswers(std::vector<ReviewWord>& words, const std::vector<AnsweredWord>& answers,
                       const std::string& now) {
    // A word asked twice in a drill (a missed word comes back) counts as missed.
    std::set<long> missed;
    for (const AnsweredWord& answer : answers) {
        if (answer.missed) missed.insert(answer.record);
    }
    auto listed = [&words](long record) {
        return std::find_if(words.begin(), words.end(), [record](const ReviewWord& w) { return w.record == record; });
    };
    std::set<long> credited;
    for (const AnsweredWord& answer : answers) {
        if (answer.missed || missed.count(answer.record) > 0 || !credited.insert(answer.record).second) continue;
        const auto word = listed(answer.record);
        if (word != words.end()) ++word->firstTryRights;
    }
    words.erase(std::remove_if(words.begin(), words.end(),
                               [](const ReviewWord& w) { return w.firstTryRights >= kRightsToLearn; }),
                words.end());
    // The last miss of the drill ends up on top.
    std::set<long> placed;
    for (const AnsweredWord& answer : answers) {
        if (!answer.missed || answer.record < 1) continue;
        ReviewWord word{answer.record, 0, 0, now, answer.headword, answer.meaningAsked};
        const auto earlier = listed(answer.record);
        if (earlier != words.end()) {
            word.timesMissed = earlier->timesMissed;
            if (word.headword.empty()) word.headword = earlier->headword;
            words.erase(earlier);
        }
        if (placed.insert(answer.record).second) ++word.timesMissed;
        if (word.headword.empty()) word.headword = "#" + std::to_string(answer.record);
        words.insert(words.begin(), std::move(word));
    }
}

std::string ReviewFileName(std::string_view historyFileName) { return CompanionFileName(historyFileName, "RVW"); }

ReviewList ReadReviewList(std::string_view historyFileName) {
    const std::optional<std::string> text = ReadWholeFile(ReviewFileName(historyFileName));
    return text ? ParseReviewList(*text) : ReviewList{};
}

std::string ReviewListTrouble(const ReviewList& list, std::string_view historyFileName) {
    const std::string name = ReviewFileName(historyFileName);
    if (list.foreign) return name + " is not a list of words to review: it is left as it is.";
    if (list.unreadableLines == 1) return "One line of " + name + " cannot be read: it is left out.";
    if (list.unreadableLines > 1) {
        return std::to_string(list.unreadableLines) + " lines of " + name + " cannot be read: they are left out.";
    }
    return {};
}

void StoreWordsToReview(const SessionState& session, const DrillProgress& progress) {
    if (session.historyFileName.empty() || progress.answeredWords.empty()) return;
    ReviewList list = ReadReviewList(session.historyFileName);
    std::string trouble = ReviewListTrouble(list, session.historyFileName);
    const size_t before = list.words.size();
    std::string problem;
    if (!list.foreign) {
        ApplyDrillAnswers(list.words, progress.answeredWords, DateText() + " " + TimeText().substr(0, 5));
        const bool anyMissed = std::any_of(progress.answeredWords.begin(), progress.answeredWords.end(),
                                           [](const AnsweredWord& a) { return a.missed; });
        // A user who never missed a word gets no file.
        if (anyMissed || before > 0 || list.unreadableLines > 0) {
            problem = ReplaceWholeFile(ReviewFileName(session.historyFileName), FormatReviewList(list.words));
        }
    }
    if (trouble.empty() && problem.empty()) return;
    if (!problem.empty()) trouble = "The words to review cannot be stored: " + problem + ".";
    trouble = trouble.substr(0, 76);
    // Told on a clean field under the drill header, not over the last question's screen.
    SetTextWindow(4, 23);
    SetColour(15, 1);
    ClearTextWindow();
    SetTextWindow(1, 25);
    const std::string prompt = " Press <Enter> To Continue . . . ";
    const size_t width = std::max(trouble.size() + 2, prompt.size());
    DrawNoticeBox(11, width, {"", " " + trouble, "", std::string((width - prompt.size()) / 2, ' ') + prompt});
    WaitForEnter();
}

void PrepareReviewDrill(SessionState& session, DrillProgress& progress) {
    std::fill(progress.reviewWords.begin(), progress.reviewWords.end(), 0);
    progress.answeredWords.clear();
    if (!session.reviewDrillNext) return;
    session.reviewDrillNext = false;
    const ReviewList list = ReadReviewList(session.historyFileName);
    for (size_t i = 0; i < list.words.size() && i + 1 < progress.reviewWords.size(); ++i) {
        progress.reviewWords[i + 1] = static_cast<double>(list.words[i].record);
    }
}

}  // namespace tarvelin
