// SPDX-License-Identifier: GPL-3.0-or-later
// A first drill from a fresh program folder, as a newcomer meets it: the
// launcher, both builders and the drill program's introduction, a new user's
// set-up, then three questions answered wrong-then-right, let run out, and right,
// and q. The folder is left as the program end leaves it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"
#include "tests/e2e/golden_screen.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr int kChoices = 4;
constexpr const char* kCorrectBanner = "Y O U R  S E L E C T I O N  I S  C O R R E C T";

class DrillSession : public ::testing::Test {
protected:
    DrillSession() { EXPECT_EQ(InstallProgramFolder(folder.path), 0); }

    ScratchFolder folder = MakeScratchProgramFolder();
};

TEST_F(DrillSession, NewUsersFirstDrillThroughAWrongAnswerATimeOutAndARightAnswer) {
    RigRun run;
    run.seed = kReplaySeed;  // the same words and choices in every run
    StartProgram(run, folder.path, folder.path + "/qvq.exe", 20);
    HoldClockForAnswers(run, true);  // every answer in time however loaded the machine

    // The introduction, once the bank is built, waits for Enter when its word blinks.
    ASSERT_TRUE(IntroductionWaits(run, 30000)) << ScreenDump(run, true);
    ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
    EXPECT_TRUE(MatchesGoldenScreen(run, "introduction_waits_for_enter"));
    const fs::path scores = fs::path(folder.path) / "scores";
    const std::vector<BankEntryText> bank = ReadBank(scores);
    ASSERT_GE(bank.size(), 350u);

    // A new user: 20 words a minute, 5 words, 4 choices; the reading measurement skipped.
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
    ASSERT_TRUE(SetUpNewUser(run, "ANN", 20, 5, kChoices)) << ScreenDump(run);

    // The announcement: 20 words a minute, 5 words, four choices, 4 points.
    ASSERT_TRUE(WaitForText(run, "is 4 Points.")) << ScreenDump(run);
    ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
    EXPECT_TRUE(MatchesGoldenScreen(run, "announcement_ann_5_words_4_choices"));

    // The start prompt, then question 1.
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "When You Are Set To Begin The Drill"); }))
        << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, " Be A Speed Reader! ")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 1, kChoices); })) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "For each WORD above, choose the closest DEFINITION below.")) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, " Testing   5 Words With Four Choices Each")) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, " A Perfect Score Is     4 Points")) << ScreenDump(run);

    // Question 1: a wrong choice first, then the right one.
    int right = CorrectChoice(run, bank, kChoices);
    ASSERT_NE(right, 0) << ScreenDump(run);
    const int wrong = right % kChoices + 1;
    const int wrongRow = kFirstChoiceRow + wrong - 1;
    ASSERT_TRUE(PressUntil(run, std::to_string(wrong), [&] { return Shows(run, "DO AGAIN"); })) << ScreenDump(run);
    EXPECT_EQ(Cp437Row(run, wrongRow).substr(4, 8), "DO AGAIN") << ScreenDump(run);
    EXPECT_EQ(CellAt(run, wrongRow, 5).attribute, 0x80 | 0x40 | 7) << ScreenDump(run, true);  // 23 on 4
    EXPECT_EQ(CellAt(run, wrongRow, 2).character, 'X') << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, std::to_string(right), [&] { return Shows(run, kCorrectBanner); })) << ScreenDump(run);
    EXPECT_EQ(CellAt(run, 10, 20).attribute, 0x2F) << ScreenDump(run, true);  // 15 on 2
    EXPECT_TRUE(WaitForText(run, "Cumulative Score Displays Next")) << ScreenDump(run);

    // Question 2: the time runs out; the right answer is shown, then explained.
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 2, kChoices); })) << ScreenDump(run);
    HoldClockForAnswers(run, false);
    right = CorrectChoice(run, bank, kChoices);
    ASSERT_NE(right, 0) << ScreenDump(run);
    const int rightRow = kFirstChoiceRow + right - 1;
    ASSERT_TRUE(WaitUntil(
        run, [&] { return CellAt(run, rightRow, 4).character == 0xFB; }, 20000))
        << ScreenDump(run);
    EXPECT_EQ(CellAt(run, rightRow, 4).attribute, 0x80 | 0x10 | 12) << ScreenDump(run, true);  // 28 on 1
    ASSERT_TRUE(WaitForText(run, "Press <Enter> To Continue . . .")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "has expired."); })) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "The time to study the definitions at  20 words per minute has expired."))
        << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "Of the Four definitions shown, the nearest in meaning is;")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return !Shows(run, "has expired."); })) << ScreenDump(run);
    HoldClockForAnswers(run, true);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 3, kChoices); })) << ScreenDump(run);

    // Question 3: right at once, then q.
    right = CorrectChoice(run, bank, kChoices);
    ASSERT_NE(right, 0) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, std::to_string(right), [&] { return Shows(run, kCorrectBanner); })) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "q", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);

    // The bank is gone, the program files hidden, the user's history file kept.
    EXPECT_FALSE(fs::exists(scores / "WrdBnk4.bin"));
    EXPECT_FALSE(fs::exists(scores / "WrdFnd4.bin"));
    for (const char* hidden : {"qv-flash.{e}", "qv-rwrds.{e}", "qv-bldbl.{e}", "qv-exec.{e}"}) {
        bool found = false;
        for (const auto& entry : fs::directory_iterator(folder.path)) {
            std::string name = entry.path().filename().string();
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            found = found || name == hidden;
        }
        EXPECT_TRUE(found) << hidden;
    }
    for (const char* working : {"tarvelin.exe", "lexbld_9.exe", "lexbld10.exe", "scores/fla.exe"}) {
        EXPECT_FALSE(fs::exists(fs::path(folder.path) / working)) << working;
    }
    EXPECT_TRUE(MatchesGoldenScreen(run, "program_end"));
}

}  // namespace
}  // namespace tarvelin
