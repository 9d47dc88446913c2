// SPDX-License-Identifier: GPL-3.0-or-later
// A user comes back: from a fresh program folder a new user sets up a drill of
// one word and finishes it; at the next start that user is in the list, is
// chosen, and the past-scores notice names them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/drill_scenario.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

// Fast enough for the bank to be built in seconds, slow enough that a loaded
// machine still answers the question well within its ten seconds.
constexpr uint32_t kClockRate = 10;
constexpr int kBankBuilt = 60000;

// The history files of the scores folder.
std::vector<fs::path> HistoryFiles(const fs::path& scores) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(scores)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (extension == ".PTS") files.push_back(entry.path());
    }
    return files;
}

class UserComesBack : public ::testing::Test {
protected:
    UserComesBack() { EXPECT_EQ(InstallProgramFolder(folder.path), 0); }

    void StartAndPassTheIntroduction(RigRun& run) {
        StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
        HoldClockForAnswers(run, true);  // every answer in time however loaded the machine
        ASSERT_TRUE(WaitForText(run, "Please Press <Enter> To Continue . . . .", kBankBuilt)) << ScreenDump(run);
        ASSERT_TRUE(TypeKeys(run, "{Enter}")) << ScreenDump(run);
    }

    ScratchFolder folder = MakeScratchProgramFolder();
};

TEST_F(UserComesBack, ANewUsersFinishedDrillPutsThemInTheListNextTime) {
    const fs::path scores = fs::path(folder.path) / "scores";
    {
        RigRun run;
        run.seed = kReplaySeed;  // the same words and choices in every run
        StartAndPassTheIntroduction(run);
        // No users yet: straight to the new-user screen. One word, two choices, 20 words a minute for time enough.
        ASSERT_TRUE(TypeKeys(run,
                             "{Until Type A New User-name}ZOE KIM{Enter}{Until Press Any <Key>}{Space}"
                             "{Until Reading Speed}{Down}{Down}{Down}{Down}{Enter}"
                             "{Until number of words}{Down}{Down}{Down}{Down}{Down}{Enter}"
                             "{Until Definition Choices}{Up}{Enter}{Enter}"
                             "{Until Skip The Reading Measurement}{Enter}"))
            << ScreenDump(run);
        ASSERT_EQ(HistoryFiles(scores).size(), 1u);
        EXPECT_EQ(fs::file_size(HistoryFiles(scores)[0]), 0u) << "empty until a drill is finished";

        ASSERT_TRUE(WaitForText(run, "Attention: ZOE KIM")) << ScreenDump(run);
        ASSERT_TRUE(
            TypeKeys(run, "{Enter}{Until When You Are Set To Begin The Drill}{Enter}{Until For each WORD above}"))
            << ScreenDump(run);
        ASSERT_TRUE(WaitUntil(run, [&] { return QuestionShown(run, 1, 2); }) && WaitUntilAnswerAwaited(run))
            << ScreenDump(run);
        const int right = CorrectChoice(run, ReadBank(scores), 2);
        ASSERT_NE(right, 0) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, std::to_string(right), [&] { return Shows(run, kCorrectBanner); }))
            << ScreenDump(run);

        // The results, screen after screen, until the another-drill prompt.
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, kFinalScoreLabel); })) << ScreenDump(run);
        ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "ZOE KIM")) << ScreenDump(run);
        ASSERT_TRUE(TypeKeys(run, "{F7}")) << ScreenDump(run);
        EXPECT_EQ(WaitForExit(run, 20000), 0) << ScreenDump(run);
    }

    // One line for the one drill: the name, date, time, 1 word, 2 choices, 20 words a minute.
    const std::vector<fs::path> files = HistoryFiles(scores);
    ASSERT_EQ(files.size(), 1u);
    const std::string line = FileText(files[0]);
    EXPECT_EQ(line.rfind("\"ZOE KIM\",\"", 0), 0u) << line;
    EXPECT_NE(line.find("\",1,2,20,"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n") << line;
    EXPECT_EQ(line.find("\r\n"), line.size() - 2) << line;

    RigRun run;
    StartAndPassTheIntroduction(run);
    ASSERT_TRUE(WaitForText(run, "Listing Of Previous Users /Drills")) << ScreenDump(run);
    ASSERT_TRUE(WaitForText(run, "ZOE KIM")) << ScreenDump(run);
    EXPECT_EQ(Row(run, 2).substr(16, 7), "ZOE KIM") << ScreenDump(run);
    EXPECT_EQ(CellAt(run, 2, 20).attribute, 0x4F) << ScreenDump(run, true);  // the bar
    ASSERT_TRUE(TypeKeys(run, "{Enter}")) << ScreenDump(run);
    ASSERT_TRUE(WaitForText(run, "Press <F1O> To View ZOE KIM's Past Scores")) << ScreenDump(run);
    ASSERT_TRUE(TypeKeys(run, "{Space}{Until Setting Up A New Drill For ZOE KIM}{F7}")) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run, 20000), 0) << ScreenDump(run);
    EXPECT_EQ(FileText(files[0]), line) << "the list and set-up leave the file alone";
}

}  // namespace
}  // namespace tarvelin
