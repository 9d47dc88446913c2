// SPDX-License-Identifier: GPL-3.0-or-later
// The drill program told to stop by a signal (the window closed, a stop, an
// interrupt): it ends as its own end leaves the folder, by that signal, and a
// drill it could not store is kept beside the history file and stored at the
// user's next start, once.
#include <signal.h>
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"
#include "tests/wordbank/private_mount.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClockRate = 20;
const std::string kAnnLine = "\"ANN\",\"11-30-26\",\"09:15\",5,3,500,75,40\r\n";

class SignalEnding : public ::testing::Test {
protected:
    SignalEnding() { EXPECT_EQ(InstallProgramFolder(folder.path), 0); }

    void StartToTheList(RigRun& run) {
        StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
        ASSERT_TRUE(PassIntroductionToTheList(run)) << ScreenDump(run);
        ASSERT_TRUE(WaitUntil(run, [&] { return ListRowOf(run, "ANN") != 0; })) << ScreenDump(run);
    }

    // ANN's drill of one word, set up and begun.
    void BeginAnnsDrill(RigRun& run) {
        ASSERT_TRUE(ChooseFromList(run, "ANN")) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Setting Up A New Drill For ANN"); }))
            << ScreenDump(run);
        ASSERT_TRUE(SelectDrillSettings(run, "ANN", 500, 1, 3)) << ScreenDump(run);
        ASSERT_TRUE(BeginDrill(run, 3)) << ScreenDump(run);
    }

    ScratchFolder folder = MakeScratchProgramFolder();
    fs::path scores = fs::path(folder.path) / "scores";
    fs::path ann = scores / "Usr10001.PTS";
};

class EachEndingSignal : public SignalEnding, public ::testing::WithParamInterface<int> {};

TEST_P(EachEndingSignal, AtAQuestionEndsAsTheProgramEndLeavesTheFolder) {
    WriteFile(ann, kAnnLine);
    RigRun run;
    StartToTheList(run);
    BeginAnnsDrill(run);
    ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
    ASSERT_EQ(kill(run.child, GetParam()), 0);
    EXPECT_EQ(WaitForExit(run), 128 + GetParam()) << ScreenDump(run);
    EXPECT_EQ(ProgramEndLeftovers(folder.path), "");
    EXPECT_EQ(FileText(ann), kAnnLine);
}

INSTANTIATE_TEST_SUITE_P(Signals, EachEndingSignal, ::testing::Values(SIGHUP, SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& test) {
                             return std::string(sigabbrev_np(test.param));
                         });

// The history file may not be written: the drill is kept, the window closed
// on its results; the next start, with the file writable again, stores it.
TEST_F(SignalEnding, AKeptDrillOutlivesAHangUpAndIsStoredOnceAtTheNextStart) {
    WriteFile(ann, kAnnLine);
    const fs::path kept = scores / "Usr10001.PTS.unstored";
    {
        TestMount readOnly;
        if (!MountReadOnly(readOnly, ann.string())) GTEST_SKIP() << "no right to mount a file system here";
        RigRun run;
        StartToTheList(run);
        BeginAnnsDrill(run);
        ASSERT_TRUE(LetTimeRunOut(run, [&] { return Shows(run, "could not be stored in"); })) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "It is kept for now"); })) << ScreenDump(run);
        ASSERT_EQ(kill(run.child, SIGHUP), 0);
        EXPECT_EQ(WaitForExit(run), 128 + SIGHUP) << ScreenDump(run);
        EXPECT_EQ(ProgramEndLeftovers(folder.path), "");
    }
    EXPECT_EQ(FileText(ann), kAnnLine);
    const std::vector<std::string> keptLines = CrlfLines(FileText(kept));
    ASSERT_EQ(keptLines.size(), 1u) << FileText(kept);
    EXPECT_TRUE(IsHistoryLine(keptLines[0], "ANN", 1, 3, 500, 15, 0)) << keptLines[0];

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        RigRun run;
        StartToTheList(run);
        ASSERT_TRUE(ChooseFromList(run, "ANN")) << ScreenDump(run);
        EXPECT_EQ(ShowsSoon(run, "It is stored in Usr10001.PTS now.", start == 1 ? 10000 : 500), start == 1)
            << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Setting Up A New Drill For ANN"); }))
            << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
        EXPECT_EQ(WaitForExit(run), 0);
        EXPECT_EQ(FileText(ann), kAnnLine + keptLines[0]) << "stored exactly once";
        EXPECT_FALSE(fs::exists(kept));
    }
}

}  // namespace
}  // namespace tarvelin
