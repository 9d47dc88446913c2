// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's locked-down folder: scores on a read-only bind mount. The student
// is told at the list that nothing is kept, still drills, and the run leaves no
// working folder of its own behind and nothing changed in scores.
#include <signal.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/drill_scenario.h"
#include "tests/wordbank/private_mount.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClockRate = 20;
const std::string kAnnLine = "\"ANN\",\"11-30-26\",\"09:15\",5,3,500,75,40\r\n";

// The scores folder's names and sizes, to see that the run changed nothing.
std::string Listing(const fs::path& scores) {
    std::string listing;
    for (const auto& entry : fs::directory_iterator(scores)) {
        listing += entry.path().filename().string() + " " +
                   (entry.is_regular_file() ? std::to_string(entry.file_size()) : std::string("-")) + "\n";
    }
    return listing;
}

TEST(ReadOnlyScores, TheStudentIsToldNothingIsKeptAndStillDrills) {
    ScratchFolder folder = MakeScratchProgramFolder();
    ASSERT_EQ(InstallProgramFolder(folder.path), 0);
    const fs::path scores = fs::path(folder.path) / "scores";
    WriteFile(scores / "Usr10001.PTS", kAnnLine);
    // The run's own folder is made here, so that the test can see it go.
    const fs::path temporary = fs::path(folder.path) / "tmp";
    fs::create_directory(temporary);
    setenv("TMPDIR", temporary.c_str(), 1);
    unsetenv("TARVELIN_RUN_FOLDER");
    TestMount readOnly;
    if (!MountReadOnly(readOnly, scores.string())) GTEST_SKIP() << "no right to mount a file system here";
    const std::string before = Listing(scores);

    RigRun run;
    StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
    ASSERT_TRUE(PassIntroductionToTheList(run)) << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return ListRowOf(run, "ANN") != 0; })) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "scores may not be written: no history, options or memory file is kept this run"))
        << ScreenDump(run);
    EXPECT_EQ(std::distance(fs::directory_iterator(temporary), fs::directory_iterator()), 1)
        << "one working folder for the run";

    // The new user's screen is drawn over the list: the notice goes with the
    // list. The new user is told that the history file cannot be stored.
    ASSERT_TRUE(PressUntil(run, "n", [&] { return Shows(run, "Type A New User-name"); })) << ScreenDump(run);
    EXPECT_FALSE(Shows(run, "scores may not be written")) << ScreenDump(run);
    ASSERT_TRUE(SetUpNewUser(run, "BO", 500, 1, 3)) << ScreenDump(run);
    // The screen utility cannot be moved into scores: told once in words, and the drill goes on.
    for (int press = 0; press < 4 && !QuestionShown(run, 1, 3); ++press) {
        PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 1, 3) || Shows(run, "FLA was not found."); });
    }
    ASSERT_TRUE(QuestionShown(run, 1, 3)) << ScreenDump(run);

    ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
    ASSERT_EQ(kill(run.child, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(run), 128 + SIGTERM) << ScreenDump(run);
    EXPECT_TRUE(fs::is_empty(temporary)) << "the working folder is taken away";
    EXPECT_EQ(Listing(scores), before);
}

}  // namespace
}  // namespace tarvelin
