// SPDX-License-Identifier: GPL-3.0-or-later
// A standard drill, screen by screen, against the golden screens
// standard_drill_*.screen: a new user with the standard time and no words to
// review, from the introduction through five questions answered right at the
// first try and the results to F7. The run is seeded, so every character and
// colour must match but for what the clock's time sets: the seconds left and
// the countdown bar of a question, and the date and time of the day.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"
#include "tests/e2e/golden_screen.h"
#include "tests/e2e/shown_time.h"

namespace tarvelin {
namespace {

constexpr int kWords = 5;
constexpr int kChoices = 3;
constexpr int kWordsPerMinute = 20;
constexpr uint32_t kClockRate = 20;

// What a question's countdown moves: the seconds left and the bar.
const std::vector<CellSpan> kCountdown = {{4, 2, 4}, {23, 1, 80}};

TEST(StandardDrill, EveryScreenIsTheGoldenOne) {
    ScratchFolder folder = MakeScratchProgramFolder();
    ASSERT_EQ(InstallProgramFolder(folder.path), 0);
    const std::filesystem::path scores = std::filesystem::path(folder.path) / "scores";
    int checkpoints = 0;
    // Each screen once the program waits on it for a key, so it is drawn whole.
    auto capture = [&](RigRun& run, const std::string& name, const std::vector<CellSpan>& unread = {}) {
        EXPECT_TRUE(WaitUntilAnswerAwaited(run)) << name << ScreenDump(run);
        char number[16];
        std::snprintf(number, sizeof number, "%02d_", ++checkpoints);
        EXPECT_TRUE(MatchesGoldenScreen(run, "standard_drill_" + std::string(number) + name, unread));
    };

    RigRun run;
    run.seed = kReplaySeed;
    StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
    HoldClockForAnswers(run, true);  // every answer in time however loaded the machine
    ASSERT_TRUE(IntroductionWaits(run)) << ScreenDump(run);
    capture(run, "introduction");
    const std::vector<BankEntryText> bank = ReadBank(scores);
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
    capture(run, "new_user_name");
    ASSERT_TRUE(TypeKeys(run, "PAT{Enter}")) << ScreenDump(run);
    ASSERT_TRUE(WaitForText(run, "Press Any <Key> To Continue")) << ScreenDump(run);
    capture(run, "press_any_key");
    ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Reading Speed"); })) << ScreenDump(run);
    capture(run, "reading_speed_selector");
    ASSERT_TRUE(SelectValue(run, 9, kWordsPerMinute) && WaitForText(run, "number of words")) << ScreenDump(run);
    capture(run, "words_selector");
    ASSERT_TRUE(SelectValue(run, 10, kWords) && WaitForText(run, "Definition Choices")) << ScreenDump(run);
    capture(run, "choices_selector");
    ASSERT_TRUE(SelectValue(run, 11, kChoices)) << ScreenDump(run);
    capture(run, "choices_chosen");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Skip The Reading Measurement"); }))
        << ScreenDump(run);
    capture(run, "reading_measurement_offered");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Attention: PAT"); })) << ScreenDump(run);
    ASSERT_TRUE(WaitForText(run, "is 3 Points.")) << ScreenDump(run);
    capture(run, "announcement");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "When You Are Set To Begin The Drill"); }))
        << ScreenDump(run);
    capture(run, "start_prompt");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 1, kChoices); })) << ScreenDump(run);

    for (int number = 1; number <= kWords; ++number) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(WaitUntil(run, [&] { return QuestionShown(run, number, kChoices); })) << ScreenDump(run);
        const std::string question = "question_" + std::to_string(number);
        capture(run, question + "_shown", kCountdown);
        EXPECT_EQ(HeaderSecondsAllowed(run), SecondsForShownMeanings(run, bank, kChoices, kWordsPerMinute))
            << ScreenDump(run);
        const int right = CorrectChoice(run, bank, kChoices);
        ASSERT_NE(right, 0) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, std::string(1, ChoiceLabel(right)), [&] { return Shows(run, kCorrectBanner); }))
            << ScreenDump(run);
        // Right once the score is shown and its check mark blinks (red on green).
        ASSERT_TRUE(WaitUntil(run, [&] { return CellAt(run, 10, 65).attribute == (0x80 | 0x20 | 4); }))
            << ScreenDump(run, true);
        capture(run, question + "_right", kCountdown);
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] {
            return number < kWords ? QuestionShown(run, number + 1, kChoices) : Shows(run, kFinalScoreLabel);
        })) << ScreenDump(run);
    }

    capture(run, "final_score");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "T H E    L E A R N I N G   C U R V E"); }))
        << ScreenDump(run);
    capture(run, "learning_curve");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Latest Scores As Of"); })) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "These are PAT'S Drill Statistics."); }))
        << ScreenDump(run);
    capture(run, "statistics", {{4, 5, 12}, {4, 15, 21}});  // the drill's date and time
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, kAnotherDrillPrompt); })) << ScreenDump(run);
    capture(run, "another_drill");
    ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0);
}

}  // namespace
}  // namespace tarvelin
