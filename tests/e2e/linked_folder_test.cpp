// SPDX-License-Identifier: GPL-3.0-or-later
// A program folder of links to the installed programs, as an installed
// tarvelin makes one, on a home mounted noexec: the whole chain runs through
// the links (the renames, F1's restart, the program end), and the programs
// they lead to are never renamed or written.
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/drill_scenario.h"
#include "tests/wordbank/private_mount.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClockRate = 20;

// Size and time of every built program: what a run must leave as it found.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> BuiltPrograms() {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> programs;
    for (const auto& entry : fs::directory_iterator(BuiltProgramsFolder())) {
        if (entry.path().extension() == ".exe") {
            programs[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
        }
    }
    return programs;
}

class LinkedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MountTmpfs(home, folder.path, 16 * 1024, false, 0, MS_NOEXEC | MS_NOSUID)) {
            GTEST_SKIP() << "no right to mount a file system here (neither root nor a user namespace)";
        }
    }

    ScratchFolder folder = MakeScratchProgramFolder();
    TestMount home;  // unmounted before the folder goes
};

TEST_F(LinkedFolder, ANoexecHomeDrillsThroughLinksAndLeavesTheInstalledProgramsAlone) {
    const auto before = BuiltPrograms();
    ASSERT_EQ(InstallProgramFolder(folder.path, ProgramPlacement::kLink), 0);
    ASSERT_TRUE(fs::is_symlink(fs::path(folder.path) / "qv-exec.{e}"));

    RigRun run;
    StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
    ASSERT_TRUE(SetUpNewUser(run, "ANN", 500, 1, 3)) << ScreenDump(run);
    ASSERT_TRUE(BeginDrill(run, 3)) << ScreenDump(run);
    ASSERT_TRUE(LetTimeRunOut(run, [&] { return RatingShown(run) || Shows(run, kFinalScoreLabel); }))
        << ScreenDump(run);
    ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "ANN")) << ScreenDump(run);
    EXPECT_TRUE(fs::is_symlink(fs::path(folder.path) / "scores" / "fla.exe")) << "the utility under its working name";

    // F1 starts the drill program anew, through its link.
    ASSERT_TRUE(PressUntil(run, "{F1}", [&] { return Shows(run, "Listing Of Previous Users /Drills"); }))
        << ScreenDump(run);
    ASSERT_TRUE(ChooseFromList(run, "ANN")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);

    EXPECT_EQ(ProgramEndLeftovers(folder.path), "");
    int links = 0;  // the hidden names, spelt as the program end spells them
    for (const auto& entry : fs::directory_iterator(folder.path)) {
        if (entry.path().filename().string().find(".{") != std::string::npos) links += entry.is_symlink() ? 1 : -10;
    }
    EXPECT_EQ(links, 4) << "the four hidden names, each still a link";
    EXPECT_EQ(CrlfLines(FileText(HistoryFileOf(fs::path(folder.path) / "scores", "ANN"))).size(), 1u);
    EXPECT_EQ(BuiltPrograms(), before) << "an installed program renamed or written through its link";
}

}  // namespace
}  // namespace tarvelin
