// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of the words over drills on three days (the test moves the
// machine's date): a drill with a wrong try and a time-out makes exactly those
// two words to review, and due the next day; F4 on the another-drill prompt
// lists them with their meanings; R there starts a review drill that asks them
// first; two such drills on the days they are due, answered right at the first
// try, push their next dates further out each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr int kWords = 5;
constexpr int kChoices = 3;
constexpr uint32_t kClockRate = 20;

class WordsToReviewSession : public ::testing::Test {
protected:
    WordsToReviewSession() { EXPECT_EQ(InstallProgramFolder(folder.path), 0); }

    struct Remembered {
        double stability = 0;
        long lastDay = 0;  // days since 01-01-1970
        bool missed = false;
        long DueDay() const { return lastDay + static_cast<long>(stability) + 1; }
    };

    static long DayOf(const std::string& date) {
        const std::chrono::year_month_day day{std::chrono::year(std::stoi(date.substr(6, 4))),
                                              std::chrono::month(static_cast<unsigned>(std::stoi(date.substr(0, 2)))),
                                              std::chrono::day(static_cast<unsigned>(std::stoi(date.substr(3, 2))))};
        return std::chrono::sys_days(day).time_since_epoch().count();
    }

    // The memory file's words by headword.
    std::map<std::string, Remembered> Memory() const {
        const fs::path history = HistoryFileOf(scores, "ROBIN");
        std::map<std::string, Remembered> words;
        if (history.empty()) return words;
        fs::path memory = history;
        memory.replace_extension(".MEM");
        for (const std::string& line : CrlfLines(FileText(memory))) {
            const std::vector<std::string> f = Split(line, '\t');
            if (f.size() == 10) words[f[1]] = {std::stod(f[2]), DayOf(f[4]), f[7] == "again"};
        }
        return words;
    }

    std::vector<std::string> MissedHeadwords() const {
        std::vector<std::string> missed;
        for (const auto& [headword, word] : Memory()) {
            if (word.missed) missed.push_back(headword);
        }
        return missed;
    }

    static void SetDay(RigRun& run, long day) { run.machine.block->clock.epochDayOffset = static_cast<int32_t>(day); }

    // A drill answered right at the first try throughout; the headwords asked, in
    // order, up to a question not answered right.
    std::vector<std::string> AnswerEveryQuestionRight(RigRun& run, bool& allRight) {
        std::vector<std::string> asked;
        allRight = false;
        for (int number = 1; number <= kWords; ++number) {
            if (!WaitUntil(run, [&] { return QuestionShown(run, number, kChoices); })) return asked;
            asked.push_back(BoxedHeadword(run));
            const After after = number < kWords ? After::NextQuestion : After::FinalScore;
            if (!AnswerRight(run, bank, number, kChoices, after)) return asked;
        }
        allRight = true;
        return asked;
    }

    // From the another-drill prompt: F4, the list, and R to a review drill's
    // start prompt, which says what drill it is, and its first question.
    bool StartReviewDrill(RigRun& run) {
        return PressUntil(run, "{F4}", [&] { return Shows(run, "Words To Review For ROBIN"); }) &&
               PressUntil(run, "r",
                          [&] {
                              return Shows(run, "When You Are Set To Begin The Drill") &&
                                     Shows(run, "Review drill: your words first");
                          }) &&
               PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 1, kChoices); });
    }

    ScratchFolder folder = MakeScratchProgramFolder();
    fs::path scores = fs::path(folder.path) / "scores";
    std::vector<BankEntryText> bank;
};

TEST_F(WordsToReviewSession, AMissedWordIsDueTheNextDayAskedFirstAndPushedOutByGoodReviews) {
    RigRun run;
    run.seed = kReplaySeed;  // the same words and choices in every run
    StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
    HoldClockForAnswers(run, true);  // every answer in time however loaded the machine
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
    bank = ReadBank(scores);
    ASSERT_TRUE(SetUpNewUser(run, "ROBIN", 20, kWords, kChoices)) << ScreenDump(run);
    ASSERT_TRUE(BeginDrill(run, kChoices)) << ScreenDump(run);

    // Question 1: the wrong choice, then the right one.
    const std::string wrongThenRight = BoxedHeadword(run);
    const int right = CorrectChoice(run, bank, kChoices);
    ASSERT_NE(right, 0) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, std::to_string(right % kChoices + 1), [&] { return Shows(run, "DO AGAIN"); }))
        << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, std::to_string(right), [&] { return Shows(run, kCorrectBanner); })) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 2, kChoices); })) << ScreenDump(run);

    // Question 2 runs out; the rest are right, question 5 asking question 2's word again.
    const std::string timedOut = BoxedHeadword(run);
    ASSERT_TRUE(LetTimeRunOut(run, AfterQuestion(run, 2, kChoices, After::NextQuestion))) << ScreenDump(run);
    std::vector<std::string> misses = {wrongThenRight, timedOut};
    for (int number = 3; number <= kWords; ++number) {
        SCOPED_TRACE(number);
        // One word missed, in the last question's slot: the short notice before it.
        const After after = number == 4       ? After::ShortSequelNotice
                            : number < kWords ? After::NextQuestion
                                              : After::FinalScore;
        ASSERT_TRUE(AnswerRight(run, bank, number, kChoices, after)) << ScreenDump(run);
        if (after == After::ShortSequelNotice) {
            ASSERT_TRUE(PressUntil(run, "{Enter}", AfterQuestion(run, number, kChoices, After::NextQuestion)))
                << ScreenDump(run);
        }
    }

    // Every word asked is remembered, exactly the missed ones as missed.
    std::sort(misses.begin(), misses.end());
    EXPECT_EQ(MissedHeadwords(), misses);
    EXPECT_GE(Memory().size(), 3u);
    const long firstDay = run.machine.block->clock.epochDayOffset;

    // F4 on the another-drill prompt, which names it: the two words with their
    // meanings, not due before tomorrow.
    ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "ROBIN")) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "<F4=Words To Review>")) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, "F4: your words to review")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{F4}", [&] { return Shows(run, "Words To Review For ROBIN"); })) << ScreenDump(run);
    ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << "the page drawn whole" << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "due 0")) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, wrongThenRight)) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, timedOut)) << ScreenDump(run);
    EXPECT_EQ(Cp437Row(run, 5).substr(4, 45), "Recall today 100 %  \xFA  next due tomorrow  \xFA  ") << ScreenDump(run);
    EXPECT_EQ(Cp437Row(run, 6).substr(4, 11), "Meanings:  ") << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Esc}", [&] { return Shows(run, kAnotherDrillPrompt); })) << ScreenDump(run);

    // On the days they are due, a review drill asks them first; each Good review
    // puts the next date further out.
    long day = firstDay + 1;
    long interval = 0;
    for (int drill = 1; drill <= 2; ++drill) {
        SCOPED_TRACE(drill);
        SetDay(run, day);
        std::vector<std::string> due;
        for (const auto& [headword, word] : Memory()) {
            if (word.DueDay() <= day) due.push_back(headword);
        }
        ASSERT_LE(due.size(), static_cast<size_t>(kWords));
        ASSERT_TRUE(StartReviewDrill(run)) << ScreenDump(run);
        bool allRight = false;
        const std::vector<std::string> asked = AnswerEveryQuestionRight(run, allRight);
        ASSERT_TRUE(allRight) << ScreenDump(run);
        ASSERT_EQ(asked.size(), static_cast<size_t>(kWords)) << ScreenDump(run);
        // The due words first (the two missed ones among them), each once.
        std::vector<std::string> first(asked.begin(), asked.begin() + static_cast<long>(due.size()));
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, due);
        for (const std::string& headword : misses) EXPECT_NE(std::find(due.begin(), due.end(), headword), due.end());
        ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "ROBIN")) << ScreenDump(run);
        const std::map<std::string, Remembered> memory = Memory();
        long latest = 0;
        for (const std::string& headword : misses) {
            const Remembered& word = memory.at(headword);
            EXPECT_FALSE(word.missed);
            EXPECT_EQ(word.lastDay, day);
            EXPECT_GT(word.DueDay() - day, interval) << headword;
            latest = std::max(latest, word.DueDay());
        }
        interval = latest - day;
        day = latest;
    }
    EXPECT_EQ(MissedHeadwords(), std::vector<std::string>{});
    ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
}

}  // namespace
}  // namespace tarvelin
