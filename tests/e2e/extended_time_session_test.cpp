// SPDX-License-Identifier: GPL-3.0-or-later
// Extended time across two runs of the program: a user steps it to 2 x on the
// set-up and leaves; at the next start the set-up shows it again, and the drill
// header gives twice the seconds of the meanings shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"
#include "tests/e2e/shown_time.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClockRate = 10;
constexpr int kWordsPerMinute = 500;
constexpr int kWords = 5;
constexpr int kChoices = 3;
const std::string kDoubleTime = " Extended Time:  2 x The Seconds Allowed ";

class ExtendedTimeSession : public ::testing::Test {
protected:
    ExtendedTimeSession() {
        EXPECT_EQ(InstallProgramFolder(folder.path), 0);
        WriteFile(scores / "Usr10001.PTS", "\"ROBIN\",\"03-01-26\",\"08:00\",10,3,100,30,20\r\n");
    }

    // From the start to the reading-speed selector of ROBIN's set-up.
    bool StartAndChooseRobin(RigRun& run) { return StartAndChooseUser(run, folder.path, "ROBIN", kClockRate); }

    ScratchFolder folder = MakeScratchProgramFolder();
    fs::path scores = fs::path(folder.path) / "scores";
};

TEST_F(ExtendedTimeSession, DoubleTimeIsKeptForTheNextRunAndDoublesTheSecondsAllowed) {
    {
        RigRun run;
        ASSERT_TRUE(StartAndChooseRobin(run)) << ScreenDump(run);
        EXPECT_FALSE(Shows(run, "Extended Time")) << "standard: nothing shown" << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{F2}", [&] { return Shows(run, "Extended Time:  1.5 x"); })) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{F2}", [&] { return Shows(run, kDoubleTime); })) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
        EXPECT_EQ(WaitForExit(run), 0);
    }
    EXPECT_EQ(FileText(scores / "Usr10001.OPT"), "extended time 200\r\n");

    RigRun run;
    ASSERT_TRUE(StartAndChooseRobin(run)) << ScreenDump(run);
    EXPECT_EQ(Cp437Row(run, 17).substr(18, kDoubleTime.size()), kDoubleTime) << ScreenDump(run);
    const std::vector<BankEntryText> bank = ReadBank(scores);
    ASSERT_TRUE(SelectDrillSettings(run, "ROBIN", kWordsPerMinute, kWords, kChoices)) << ScreenDump(run);
    ASSERT_TRUE(BeginDrill(run, kChoices)) << ScreenDump(run);
    const int doubled = SecondsForShownMeanings(run, bank, kChoices, kWordsPerMinute, 200);
    EXPECT_EQ(HeaderSecondsAllowed(run), doubled) << ScreenDump(run);
    // Meanings short enough for no whole second stay at 0 however they are stretched.
    const int standard = SecondsForShownMeanings(run, bank, kChoices, kWordsPerMinute);
    if (standard > 0) {
        EXPECT_NE(doubled, standard) << ScreenDump(run);
    }
}

}  // namespace
}  // namespace tarvelin
