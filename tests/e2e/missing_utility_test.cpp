// SPDX-License-Identifier: GPL-3.0-or-later
// A program folder whose screen utility is gone: the first picture it cannot
// show is told once, in words, over the announcement; the time-out and the
// results then go on without their pictures and with no line of the command
// interpreter over their screens, and the drill is stored as ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/drill_scenario.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClockRate = 20;
constexpr std::string_view kToldLine = "The screen utility cannot show its pictures:";

bool ShowsAnInterpreterLine(const RigRun& run) {
    return Shows(run, "Bad command or file name") || Shows(run, "Cannot execute");
}

TEST(MissingUtility, ItsAbsenceIsToldOnceAndNoScreenGetsAStrayLine) {
    ScratchFolder folder = MakeScratchProgramFolder();
    ASSERT_EQ(InstallProgramFolder(folder.path), 0);
    ASSERT_TRUE(fs::remove(fs::path(folder.path) / "qv-flash.{e}"));

    RigRun run;
    StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
    ASSERT_TRUE(SetUpNewUser(run, "ANN", 500, 1, 3)) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, kToldLine); })) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, "FLA was not found.")) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, "Press <Enter> To Continue . . . . . .")) << "the announcement around the box\n"
                                                                     << ScreenDump(run);
    EXPECT_FALSE(ShowsAnInterpreterLine(run)) << ScreenDump(run);

    ASSERT_TRUE(BeginDrill(run, 3)) << "the box's Enter leads to the start prompt\n" << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(
        run, [&] { return TimeOutRevealed(run); }, 30000))
        << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "has expired."); })) << ScreenDump(run);
    ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
    EXPECT_FALSE(ShowsAnInterpreterLine(run) || Shows(run, kToldLine)) << "the time-out\n" << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return !Shows(run, "has expired."); })) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shown(run, After::FinalScore, 0, 0); })) << ScreenDump(run);

    ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "ANN")) << ScreenDump(run);
    ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
    EXPECT_FALSE(ShowsAnInterpreterLine(run) || Shows(run, kToldLine)) << "the results\n" << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    EXPECT_EQ(CrlfLines(FileText(HistoryFileOf(fs::path(folder.path) / "scores", "ANN"))).size(), 1u);
}

}  // namespace
}  // namespace tarvelin
