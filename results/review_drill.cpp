// SPDX-License-Identifier: GPL-3.0-or-later
// The memory around a drill: its words reviewed after it, and the words to
// review put first in a review drill.
#include <algorithm>

#include "console/console.h"
#include "console/screen_kit.h"
#include "results/notice_box.h"
#include "results/words_to_review.h"

namespace tarvelin {

std::string MemoryTroubleToTell(SessionState& session, const WordMemory& memory) {
    const std::string fileName = MemoryFileName(session.historyFileName);
    const std::string trouble = WordMemoryTrouble(memory, fileName);
    if (memory.foreign || trouble.empty()) return trouble;
    return session.damagedFilesTold.insert(fileName).second ? trouble : std::string();
}

namespace {

// The review drill's colours.
constexpr ColourPair kQuestionArea{BrightWhite, Blue};

// The memory of `historyFileName` with the reviews kept for it and then
// `answers` (of `today`) applied, written; empty when done, else what went
// wrong. Done, the kept reviews go; else `answers` are kept too.
std::string WriteWithKeptReviews(SessionState& session, const std::string& historyFileName, WordMemory& memory,
                                 const std::vector<AnsweredWord>& answers, long today) {
    std::vector<UnstoredReviews>& kept = session.unstoredReviews;
    for (const UnstoredReviews& reviews : kept) {
        if (reviews.historyFileName == historyFileName)
            ApplyReviews(memory, ReviewsOfDrill(reviews.answers), reviews.day);
    }
    if (!answers.empty()) ApplyReviews(memory, ReviewsOfDrill(answers), today);
    const std::string problem = WriteWordMemory(MemoryFileName(historyFileName), memory);
    if (problem.empty()) {
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&](const UnstoredReviews& r) { return r.historyFileName == historyFileName; }),
                   kept.end());
    } else if (!answers.empty()) {
        kept.push_back(UnstoredReviews{historyFileName, answers, today});
    }
    return problem;
}

}  // namespace

void StoreUnstoredReviews(SessionState& session) {
    std::vector<std::string> files;
    for (const UnstoredReviews& reviews : session.unstoredReviews) {
        if (std::find(files.begin(), files.end(), reviews.historyFileName) == files.end()) {
            files.push_back(reviews.historyFileName);
        }
    }
    for (const std::string& historyFileName : files) {
        const long today = TodayOnMachine();
        WordMemory memory = ReadUserMemory(historyFileName, today);
        if (!memory.foreign) WriteWithKeptReviews(session, historyFileName, memory, {}, today);
    }
}

void StoreWordsToReview(SessionState& session, const DrillProgress& progress) {
    if (session.historyFileName.empty() || progress.answeredWords.empty()) return;
    const long today = TodayOnMachine();
    // A word list's words have a memory of their own, under the list's name.
    std::vector<AnsweredWord> bankAnswers, listAnswers;
    for (const AnsweredWord& answer : progress.answeredWords) {
        (IsListRecord(static_cast<double>(answer.record)) ? listAnswers : bankAnswers).push_back(answer);
    }
    std::string trouble = StoreListWordsReviewed(session, listAnswers, today);
    if (!bankAnswers.empty()) {
        WordMemory memory = ReadUserMemory(session.historyFileName, today);
        if (trouble.empty()) trouble = MemoryTroubleToTell(session, memory);
        if (!memory.foreign) {
            const std::string problem =
                WriteWithKeptReviews(session, session.historyFileName, memory, bankAnswers, today);
            if (!problem.empty()) trouble = "The memory of your words cannot be stored: " + problem + ".";
        }
    }
    if (trouble.empty()) return;
    trouble = trouble.substr(0, 76);
    // Told on a clean field under the drill header, not over the last question's screen.
    SetTextWindow(4, 23);
    SetColour(kQuestionArea);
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
    const long today = TodayOnMachine();
    // A drill over a word list reviews the list's own words, those still on it.
    const bool overList = !session.wordListName.empty();
    const WordMemory memory = overList ? ReadListMemory(session) : ReadUserMemory(session.historyFileName, today);
    const long lastListRecord = kFirstListRecord + static_cast<long>(session.wordListEntries.size()) - 1;
    size_t slot = 1;
    for (const RememberedWord* word : WordsToReviewOn(memory, today)) {
        if (slot >= progress.reviewWords.size()) break;
        if (overList && word->record > lastListRecord) continue;
        progress.reviewWords[slot++] = static_cast<double>(word->record);
    }
}

}  // namespace tarvelin
