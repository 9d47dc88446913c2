// SPDX-License-Identifier: GPL-3.0-or-later
// Whole drills under a fast clock, every word left to run out of time: in a
// drill of five words the missed words come back as its sequel, after the
// notice, each with its answer marked; a drill of 100 words and ten choices at
// 500 words a minute runs through its sequel to the chart. Each run ends with
// F7, leaving the folder as the program end leaves it and one history line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"
#include "tests/e2e/golden_screen.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

// No answer is typed against the countdown, so the clock can run fast.
constexpr uint32_t kClockRate = 40;

class DrillScenario : public ::testing::Test {
protected:
    DrillScenario() { EXPECT_EQ(InstallProgramFolder(folder.path), 0); }

    // From the start to question 1 of a new user's drill; the perfect score announced.
    int StartNewUsersDrill(RigRun& run, const std::string& name, int wordsPerMinute, int words, int choices) {
        run.seed = kReplaySeed;
        StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
        if (!PassIntroduction(run) || !SetUpNewUser(run, name, wordsPerMinute, words, choices) ||
            !WaitUntil(run, [&] { return AnnouncedPerfectScore(run) >= 0; })) {
            return -1;
        }
        const int perfect = AnnouncedPerfectScore(run);
        return BeginDrill(run, choices) ? perfect : -1;
    }

    // From the drill result to the program end by F7.
    void EndAfterTheResults(RigRun& run, const std::string& name) {
        ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, name)) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
        EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
        EXPECT_EQ(ProgramEndLeftovers(folder.path), "");
    }

    ScratchFolder folder = MakeScratchProgramFolder();
    fs::path scores = fs::path(folder.path) / "scores";
};

TEST_F(DrillScenario, MissedWordsComeBackAsTheSequelAfterTheNotice) {
    constexpr int kWords = 5;
    constexpr int kChoices = 3;
    RigRun run;
    const int perfect = StartNewUsersDrill(run, "MAI", 500, kWords, kChoices);
    ASSERT_GE(perfect, 0) << ScreenDump(run);
    const std::vector<BankEntryText> bank = ReadBank(scores);

    // Questions 1 to 3 run out: their words go to the slots 5, 4 and 3; slot 3 is
    // question 3 itself, so that word is not asked again.
    std::vector<std::string> headwords(kWords + 1);
    for (int number = 1; number <= 3; ++number) {
        ASSERT_TRUE(WaitUntil(run, [&] { return QuestionShown(run, number, kChoices); })) << ScreenDump(run);
        headwords[number] = BoxedHeadword(run);
        EXPECT_FALSE(Shows(run, "Missed Earlier")) << ScreenDump(run);
        const After after = number < 3 ? After::NextQuestion : After::SequelNotice;
        ASSERT_TRUE(LetTimeRunOut(run, AfterQuestion(run, number, kChoices, after))) << ScreenDump(run);
    }

    // Three words missed, two questions still to come: the long notice.
    ASSERT_TRUE(ShowsSoon(run, kSequelNotice)) << ScreenDump(run);
    ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
    EXPECT_TRUE(MatchesGoldenScreen(run, "sequel_notice_three_missed"));
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 4, kChoices); })) << ScreenDump(run);

    // Question 4 asks question 2's word again, question 5 question 1's: each
    // marked as missed earlier, its right choice checked from the start.
    struct Repeat {
        int number;
        int earlier;
    };
    for (const Repeat& repeat : {Repeat{4, 2}, Repeat{5, 1}}) {
        const int number = repeat.number;
        const int earlier = repeat.earlier;
        ASSERT_TRUE(WaitUntil(run, [&] { return QuestionShown(run, number, kChoices); })) << ScreenDump(run);
        EXPECT_EQ(BoxedHeadword(run), headwords[earlier]) << ScreenDump(run);
        EXPECT_TRUE(ShowsSoon(run, "\u221A Missed Earlier ")) << ScreenDump(run);
        const int right = CorrectChoice(run, bank, kChoices);
        ASSERT_NE(right, 0) << ScreenDump(run);
        EXPECT_EQ(CellAt(run, kFirstChoiceRow + right - 1, 4).character, 0xFB) << ScreenDump(run);
        const After after = number < kWords ? After::NextQuestion : After::FinalScore;
        ASSERT_TRUE(LetTimeRunOut(run, AfterQuestion(run, number, kChoices, after))) << ScreenDump(run);
        EXPECT_FALSE(Shows(run, kSequelNotice)) << "the notice is shown once" << ScreenDump(run);
    }

    const int score = ShownFinalScore(run);
    EXPECT_EQ(score, 0) << "every question's credit lost" << ScreenDump(run);
    EndAfterTheResults(run, "MAI");
    const fs::path history = HistoryFileOf(scores, "MAI");
    ASSERT_FALSE(history.empty());
    const std::vector<std::string> lines = CrlfLines(FileText(history));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsHistoryLine(lines[0], "MAI", kWords, kChoices, 500, perfect, score)) << lines[0];
}

TEST_F(DrillScenario, AHundredWordsWithTenChoicesRunThroughTheirSequelToTheChart) {
    constexpr int kWords = 100;
    constexpr int kChoices = 10;
    RigRun run;
    const int perfect = StartNewUsersDrill(run, "LEE", 500, kWords, kChoices);
    ASSERT_GE(perfect, 0) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, " Testing 100 Words With Ten Choices Each")) << ScreenDump(run);
    EXPECT_EQ(Cp437Row(run, kFirstChoiceRow + 9).substr(1, 2), "0.") << ScreenDump(run);

    ASSERT_TRUE(LetEveryQuestionRunOut(run, kWords, kChoices, After::Rating)) << ScreenDump(run);
    const int score = ShownFinalScore(run);
    EXPECT_TRUE(ShowsSoon(run, "There were 100 Words in the Drill.")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "T H E    L E A R N I N G   C U R V E"); }))
        << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Latest Scores As Of"); })) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "***The Tarvelin Trend***")) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "LEE's  1 Latest Scores As Of")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "These are LEE'S Drill Statistics."); }))
        << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "100          10       500")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, kAnotherDrillPrompt); })) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    EXPECT_EQ(ProgramEndLeftovers(folder.path), "");

    const fs::path history = HistoryFileOf(scores, "LEE");
    ASSERT_FALSE(history.empty());
    const std::vector<std::string> lines = CrlfLines(FileText(history));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsHistoryLine(lines[0], "LEE", kWords, kChoices, 500, perfect, score)) << lines[0];
}

}  // namespace
}  // namespace tarvelin
