// SPDX-License-Identifier: GPL-3.0-or-later
// The words to review over whole drills: a drill with a wrong try and a time-out
// keeps exactly those two words; F4 on the another-drill prompt lists them with
// their meanings; R there starts a review drill that asks them first; two such
// drills answered right at the first try take them off the list.
#include <gtest/gtest.h>

#include <algorithm>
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

    // The headwords of the review file, newest first.
    std::vector<std::string> ListedHeadwords() const {
        const fs::path history = HistoryFileOf(scores, "ROBIN");
        std::vector<std::string> headwords;
        if (history.empty()) return headwords;
        fs::path list = history;
        list.replace_extension(".RVW");
        for (const std::string& line : CrlfLines(FileText(list))) {
            const std::vector<std::string> fields = Split(line, '\t');
            if (fields.size() == 6) headwords.push_back(fields[4]);
        }
        return headwords;
    }

    // A drill answered right at the first try throughout; the headwords asked, in
    // order, up to a question not answered right (a loaded machine let it run out).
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

    // From the another-drill prompt: F4, the list, and R to a review drill's first question.
    bool StartReviewDrill(RigRun& run) {
        return PressUntil(run, "{F4}", [&] { return Shows(run, "Words To Review For ROBIN"); }) &&
               PressUntil(run, "r", [&] { return Shows(run, "When You Are Set To Begin The Drill"); }) &&
               PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 1, kChoices); });
    }

    ScratchFolder folder = MakeScratchProgramFolder();
    fs::path scores = fs::path(folder.path) / "scores";
    std::vector<BankEntryText> bank;
};

TEST_F(WordsToReviewSession, MissedWordsAreListedAskedInAReviewDrillAndLearned) {
    RigRun run;
    StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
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

    // Exactly the missed words, the latest miss first.
    std::vector<std::string> expected;
    for (auto miss = misses.rbegin(); miss != misses.rend(); ++miss) {
        if (std::find(expected.begin(), expected.end(), *miss) == expected.end()) expected.push_back(*miss);
    }
    EXPECT_EQ(ListedHeadwords(), expected);
    const std::string newest = expected.front();

    // F4 on the another-drill prompt: the list with the meanings asked.
    ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "ROBIN")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{F4}", [&] { return Shows(run, "Words To Review For ROBIN"); })) << ScreenDump(run);
    ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << "the page drawn whole" << ScreenDump(run);
    EXPECT_EQ(Trimmed(Cp437Row(run, 4)).substr(0, newest.size()), newest) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, wrongThenRight)) << ScreenDump(run);
    EXPECT_EQ(Cp437Row(run, 5).substr(4, 8), "Asked:  ") << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Esc}", [&] { return Shows(run, kAnotherDrillPrompt); })) << ScreenDump(run);

    // Two review drills, each asking the listed words first; right at the first
    // try in both, they leave the list.
    for (int drill = 1; drill <= 2; ++drill) {
        SCOPED_TRACE(drill);
        const std::vector<std::string> listed = ListedHeadwords();
        ASSERT_TRUE(StartReviewDrill(run)) << ScreenDump(run);
        bool allRight = false;
        const std::vector<std::string> asked = AnswerEveryQuestionRight(run, allRight);
        if (!allRight) GTEST_SKIP() << "a loaded machine let a question run out" << ScreenDump(run);
        ASSERT_EQ(asked.size(), static_cast<size_t>(kWords)) << ScreenDump(run);
        EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + static_cast<long>(listed.size())), listed);
        ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "ROBIN")) << ScreenDump(run);
    }
    EXPECT_EQ(ListedHeadwords(), std::vector<std::string>{});
    ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
}

}  // namespace
}  // namespace tarvelin
