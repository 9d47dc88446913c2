// SPDX-License-Identifier: GPL-3.0-or-later
// The results of two drills as a user meets them: a new user's 5-word drill
// answered right throughout, then the rating, the final score, the learning
// curve, the chart, the statistics and the another-drill prompt; Enter for the
// same settings again, the second drill's results, and F7 at the prompt. The
// history file then holds the two drills.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr int kChoices = 10;
constexpr int kWords = 5;

// Waits for `text`, then presses Enter once the screen asks for it.
::testing::AssertionResult EnterAt(RigRun& run, const std::string& text) {
    if (!WaitForText(run, text, 20000)) return ::testing::AssertionFailure() << "no " << text;
    if (!TypeKeys(run, "{Enter}")) {
        return ::testing::AssertionFailure() << "Enter not taken at " << text;
    }
    return ::testing::AssertionSuccess();
}

// Until question `number` shows whole: its box (" No. 3  WORD" or " No.  3  WORD")
// and its last choice.
bool WaitForQuestion(const RigRun& run, int number) {
    const std::regex box(".*No\\. +" + std::to_string(number) + "  .*");
    for (int poll = 0; poll < 2000; ++poll) {
        const std::vector<std::string> rows = ScreenText(run);
        if (std::regex_match(rows[5], box) && rows[kFirstChoiceRow + kChoices - 2].substr(0, 3) == " 0.") return true;
        usleep(5000);
    }
    return false;
}

class ResultsSequence : public ::testing::Test {
protected:
    ResultsSequence() { EXPECT_EQ(InstallProgramFolder(folder.path), 0); }

    // From the start prompt through the last question, each answered right.
    void AnswerDrill(RigRun& run, const std::vector<BankEntryText>& bank) {
        ASSERT_TRUE(EnterAt(run, "When You Are Set To Begin The Drill")) << ScreenDump(run);
        for (int question = 1; question <= kWords; ++question) {
            SCOPED_TRACE(question);
            ASSERT_TRUE(WaitForQuestion(run, question)) << ScreenDump(run);
            const int right = CorrectChoice(run, bank, kChoices);
            ASSERT_NE(right, 0) << ScreenDump(run);
            // Key 0 stands for the tenth choice.
            ASSERT_TRUE(TypeKeys(run, std::to_string(right % 10))) << ScreenDump(run);
            ASSERT_TRUE(EnterAt(run, "Y O U R  S E L E C T I O N  I S  C O R R E C T")) << ScreenDump(run);
        }
    }

    // The rating to the another-drill prompt of a perfect drill; `drills` stored so far.
    void FollowResults(RigRun& run, int drills) {
        ASSERT_TRUE(EnterAt(run, " Quite Exceptional!  Congratulations!  You have an impressive ")) << ScreenDump(run);
        ASSERT_TRUE(WaitForText(run, " There were   5 Words in the Drill.")) << ScreenDump(run);
        EXPECT_TRUE(WaitForText(run, "100 Percent.")) << ScreenDump(run);
        ASSERT_TRUE(EnterAt(run, "Final Score on this Drill was 250 Points.")) << ScreenDump(run);

        ASSERT_TRUE(WaitForText(run, "T H E    L E A R N I N G   C U R V E")) << ScreenDump(run);
        EXPECT_TRUE(WaitForText(run, drills == 1 ? "your  1st Examora" : "your  2  most recent")) << ScreenDump(run);
        ASSERT_TRUE(EnterAt(run, "T H E    L E A R N I N G   C U R V E")) << ScreenDump(run);

        ASSERT_TRUE(WaitForText(run, "***The Tarvelin Trend***")) << ScreenDump(run);
        EXPECT_TRUE(WaitForText(run, "ANN's  " + std::to_string(drills) + " Latest Scores As Of ")) << ScreenDump(run);
        ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << "the chart drawn whole" << ScreenDump(run);
        EXPECT_EQ(ScreenText(run)[20].substr(1, 6), "   25 ") << "the scale's step, 250 / 10";
        ASSERT_TRUE(EnterAt(run, "***The Tarvelin Trend***")) << ScreenDump(run);

        ASSERT_TRUE(WaitForText(run, "These are ANN'S Drill Statistics.")) << ScreenDump(run);
        ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << "the table drawn whole" << ScreenDump(run);
        for (int row = 4; row < 4 + drills; ++row) {
            EXPECT_EQ(ScreenText(run)[static_cast<size_t>(row - 1)].substr(23, 54),
                      "     5          10       500      250      250   100% ")
                << ScreenDump(run);
        }
        ASSERT_TRUE(EnterAt(run, "These are ANN'S Drill Statistics.")) << ScreenDump(run);

        ASSERT_TRUE(WaitForText(run, "Attention: ANN")) << ScreenDump(run);
        EXPECT_TRUE(WaitForText(run, "Starting another Drill of 5 Words with Ten Definition Choices, at"))
            << ScreenDump(run);
        EXPECT_TRUE(WaitForText(run, "be 250  Points.  Press <Enter> when ready  or . . .")) << ScreenDump(run);
    }

    ScratchFolder folder = MakeScratchProgramFolder();
};

TEST_F(ResultsSequence, TwoPerfectDrillsThenF7) {
    RigRun run;
    // Three seconds a question at 500 words a minute: a slow clock leaves time to answer.
    StartProgram(run, folder.path, folder.path + "/qvq.exe", 2);
    ASSERT_TRUE(WaitForText(run, "Please Press <Enter> To Continue . . . .", 60000)) << ScreenDump(run);
    ASSERT_TRUE(EnterAt(run, "Please Press <Enter> To Continue . . . .")) << ScreenDump(run);
    const fs::path scores = fs::path(folder.path) / "scores";
    const std::vector<BankEntryText> bank = ReadBank(scores);

    // A new user at 500 words a minute, 5 words, 10 choices: a perfect score of 250.
    ASSERT_TRUE(TypeKeys(run,
                         "{Until Type A New User-name}ANN{Enter}{Until Press Any <Key>}{Space}"
                         "{Until Reading Speed}{Down}{Down}{Down}{Down}{Down}{Enter}"
                         "{Until number of words}{Down}{Down}{Down}{Down}{Enter}"
                         "{Until Definition Choices}{Enter}{Enter}"
                         "{Until Skip The Reading Measurement}{Enter}"))
        << ScreenDump(run);
    ASSERT_TRUE(EnterAt(run, "Attention: ANN")) << ScreenDump(run);

    ASSERT_NO_FATAL_FAILURE(AnswerDrill(run, bank));
    ASSERT_NO_FATAL_FAILURE(FollowResults(run, 1));
    ASSERT_TRUE(TypeKeys(run, "{Enter}")) << ScreenDump(run);

    ASSERT_NO_FATAL_FAILURE(AnswerDrill(run, bank));
    ASSERT_NO_FATAL_FAILURE(FollowResults(run, 2));
    ASSERT_TRUE(TypeKeys(run, "{F7}")) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run, 20000), 0) << ScreenDump(run);

    std::vector<fs::path> histories;
    for (const auto& entry : fs::directory_iterator(scores)) {
        if (std::regex_match(entry.path().filename().string(), std::regex("Usr[0-9]{5}\\.PTS"))) {
            histories.push_back(entry.path());
        }
    }
    ASSERT_EQ(histories.size(), 1u);
    const std::regex line("\"ANN\",\"[0-9]{2}-[0-9]{2}-[0-9]{2}\",\"[0-9]{2}:[0-9]{2}\",5,10,500,250,250\r\n");
    const std::string text = FileText(histories[0]);
    ASSERT_EQ(text.size() % 2, 0u) << text;
    EXPECT_TRUE(std::regex_match(text.substr(0, text.size() / 2), line)) << text;
    EXPECT_TRUE(std::regex_match(text.substr(text.size() / 2), line)) << text;
}

}  // namespace
}  // namespace tarvelin
