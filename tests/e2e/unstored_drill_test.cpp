// SPDX-License-Identifier: GPL-3.0-or-later
// A finished drill whose history line cannot be stored, on real file systems:
// a disk that fills up during the last question, a write-protected history file,
// and a new user's file on a disk without free files or bytes. The user is told
// what failed, the results still show the drill, a retry after freeing space
// stores it exactly once, and the program end runs and ends as it always does.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"
#include "tests/wordbank/private_mount.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

// No answer is typed against the countdown: every word is let run out.
constexpr uint32_t kClockRate = 20;
// Room for the installed program folder and its bank, with some to spare.
constexpr int kDiskKilobytes = 96 * 1024;

const std::string kAnnLine = "\"ANN\",\"11-30-26\",\"09:15\",5,3,500,75,40\r\n";

constexpr std::string_view kNotStoredYet = "could not be stored in";
constexpr std::string_view kNotStoredAtTheEnd = "was not stored in";

// Writes `file` until the test's own small disk has no byte left.
void FillBytes(const TestMount& disk, const fs::path& file) {
    ASSERT_TRUE(IsOnTestTmpfs(disk, file.parent_path().string())) << file << " is not on the test's own disk";
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(1 << 20, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
}

// Empty files in `folder` until the test's own small disk can make no more.
void FillInodes(const TestMount& disk, const fs::path& folder) {
    fs::create_directories(folder);
    ASSERT_TRUE(IsOnTestTmpfs(disk, folder.string())) << folder << " is not on the test's own disk";
    for (int made = 0;; ++made) {
        const int fd = open((folder / std::to_string(made)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) break;
        close(fd);
    }
}

class UnstoredDrill : public ::testing::Test {
protected:
    // The program folder on a small disk of its own; called from SetUp, so
    // that a test without its disk is skipped before it fills anything.
    void PutOnSmallDisk(int inodes) {
        if (!MountTmpfs(disk, folder.path, kDiskKilobytes, false, inodes)) {
            GTEST_SKIP() << "no right to mount a file system here (neither root nor a user namespace)";
        }
    }

    void Install() { ASSERT_EQ(InstallProgramFolder(folder.path), 0); }

    // Started, and past the introduction to the list, which shows ANN.
    void StartToTheUserList(RigRun& run) {
        StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
        ASSERT_TRUE(PassIntroductionToTheList(run)) << ScreenDump(run);
        ASSERT_TRUE(WaitUntil(run, [&] { return ListRowOf(run, "ANN") != 0; })) << ScreenDump(run);
    }

    // From the list of previous users to the new user's announcement.
    void NewUserFromTheList(RigRun& run, const std::string& name) {
        ASSERT_TRUE(PressUntil(run, "n", [&] { return Shows(run, "Type A New User-name"); })) << ScreenDump(run);
        ASSERT_TRUE(SetUpNewUser(run, name, 500, 1, 3)) << ScreenDump(run);
    }

    // The one question of a drill of one word, let run out, until `next` shows;
    // `whileItIsUp` runs as soon as the question is up.
    void LetTheOnlyQuestionRunOut(RigRun& run, const std::function<bool()>& next,
                                  const std::function<void()>& whileItIsUp = {}) {
        ASSERT_TRUE(BeginDrill(run, 3)) << ScreenDump(run);
        if (whileItIsUp) whileItIsUp();
        // On a full disk the memory of the words cannot be kept either, and says so first.
        const auto reviewNotKept = [&] { return Shows(run, "The memory of your words cannot be stored"); };
        ASSERT_TRUE(LetTimeRunOut(run, [&] { return reviewNotKept() || next(); })) << ScreenDump(run);
        if (reviewNotKept()) {
            ASSERT_TRUE(PressUntil(run, "{Enter}", next)) << ScreenDump(run);
        }
    }

    // F7 on the another-drill prompt; a drill still not stored is told first and
    // left with Enter. The program ends as always.
    void EndWithF7(RigRun& run, bool toldAtTheEnd) {
        if (toldAtTheEnd) {
            ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return Shows(run, kNotStoredAtTheEnd); })) << ScreenDump(run);
            EXPECT_TRUE(ShowsSoon(run, "or <Enter> to leave.")) << ScreenDump(run);
            ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
        } else {
            ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
        }
        EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
        EXPECT_EQ(ProgramEndLeftovers(folder.path), "");
    }

    ScratchFolder folder = MakeScratchProgramFolder();
    TestMount disk;  // unmounted before the folder goes
    fs::path scores = fs::path(folder.path) / "scores";
};

class UnstoredDrillOnASmallDisk : public UnstoredDrill {
protected:
    void SetUp() override { PutOnSmallDisk(0); }
};

// The whole session: the disk fills up while the last question is up; the user
// is told, frees the space, tries again, and the drill is stored once.
TEST_F(UnstoredDrillOnASmallDisk, DiskFilledDuringTheLastQuestionIsToldAndARetryStoresTheLineOnce) {
    Install();
    WriteFile(scores / "Usr10001.PTS", kAnnLine);
    RigRun run;
    StartToTheUserList(run);
    NewUserFromTheList(run, "BO");
    const int perfect = AnnouncedPerfectScore(run);
    std::vector<fs::path> files = HistoryFiles(scores);
    ASSERT_EQ(files.size(), 2u) << "the new user's file made at the set-up";
    const fs::path bo = files[0] == scores / "Usr10001.PTS" ? files[1] : files[0];
    EXPECT_EQ(FileText(bo), "");

    const fs::path filler = fs::path(folder.path) / "filler";
    LetTheOnlyQuestionRunOut(
        run, [&] { return Shows(run, kNotStoredYet); }, [&] { FillBytes(disk, filler); });
    EXPECT_TRUE(ShowsSoon(run, "The disk is full.")) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "Free some space and press <R> to try again, or <Enter> to go on.")) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, bo.filename().string())) << ScreenDump(run);
    EXPECT_EQ(FileText(bo), "") << "nothing half-written";

    // R while the disk is still full: told again, nothing written.
    ASSERT_TRUE(TypeKeys(run, "r")) << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return Shows(run, kNotStoredYet); })) << ScreenDump(run);
    EXPECT_EQ(FileText(bo), "");

    fs::remove(filler);
    ASSERT_TRUE(PressUntil(run, "r", [&] { return Shows(run, "Your drill is stored now."); })) << ScreenDump(run);
    const std::vector<std::string> lines = CrlfLines(FileText(bo));
    ASSERT_EQ(lines.size(), 1u) << FileText(bo);

    ASSERT_TRUE(WaitUntil(run, [&] { return Shows(run, "Final Score on this Drill was"); })) << ScreenDump(run);
    const int score = ShownFinalScore(run);
    EXPECT_TRUE(IsHistoryLine(lines[0], "BO", 1, 3, 500, perfect, score)) << lines[0];
    ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "BO")) << ScreenDump(run);
    EndWithF7(run, false);
    EXPECT_EQ(FileText(bo), lines[0]) << "stored exactly once";
    EXPECT_EQ(FileText(scores / "Usr10001.PTS"), kAnnLine);
    EXPECT_EQ(HistoryFiles(scores).size(), 2u);
}

// A history file that may not be written: told, the drill still in the results
// (the chart and the table count it), kept through a start-over, told again at
// the end, the file untouched.
TEST_F(UnstoredDrill, AWriteProtectedHistoryFileIsToldAndTheDrillStillCounts) {
    Install();
    const fs::path ann = scores / "Usr10001.PTS";
    WriteFile(ann, kAnnLine);
    TestMount readOnly;
    if (!MountReadOnly(readOnly, ann.string())) GTEST_SKIP() << "no right to mount a file system here";

    RigRun run;
    StartToTheUserList(run);
    ASSERT_TRUE(ChooseFromList(run, "ANN")) << ScreenDump(run);
    EXPECT_TRUE(WaitUntil(run, [&] { return Shows(run, "The scores of this user cannot be stored in Usr10001.PTS"); }))
        << "told before the drill\n"
        << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Setting Up A New Drill For ANN"); }))
        << ScreenDump(run);
    ASSERT_TRUE(SelectDrillSettings(run, "ANN", 500, 1, 3)) << ScreenDump(run);
    LetTheOnlyQuestionRunOut(run, [&] { return Shows(run, kNotStoredYet); });
    EXPECT_TRUE(ShowsSoon(run, "There is no permission to write the file or its folder.")) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "could not be stored in Usr10001.PTS.")) << ScreenDump(run);

    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "It is kept for now"); })) << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return Shows(run, "Final Score on this Drill was"); })) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "T H E    L E A R N I N G   C U R V E"); }))
        << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "your  2  most recent")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Latest Scores As Of"); })) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "These are ANN'S Drill Statistics."); }))
        << ScreenDump(run);
    ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
    EXPECT_EQ(StatisticsRows(run), 2) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, kAnotherDrillPrompt); })) << ScreenDump(run);

    // A start-over keeps the drill: F7 on the next set-up still tells of it.
    ASSERT_TRUE(PressUntil(run, "{F1}", [&] { return Shows(run, "Listing Of Previous Users /Drills"); }))
        << ScreenDump(run);
    ASSERT_TRUE(ChooseFromList(run, "ANN")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Setting Up A New Drill For ANN"); }))
        << ScreenDump(run);
    EndWithF7(run, true);
    EXPECT_EQ(FileText(ann), kAnnLine) << "the earlier line byte for byte";
}

struct FullDisk {
    const char* what;
    int inodes;  // of the disk; 0: the default
    void (*fill)(const TestMount& disk, const fs::path& programFolder);
};

void PrintTo(const FullDisk& disk, std::ostream* out) { *out << disk.what; }

class NewUserOnAFullDisk : public UnstoredDrill, public ::testing::WithParamInterface<FullDisk> {
protected:
    void SetUp() override { PutOnSmallDisk(GetParam().inodes); }
};

// The new user's file cannot be made (no free files) or could not take its line
// (no free bytes): told before the drill, which is still done and shown.
TEST_P(NewUserOnAFullDisk, IsToldBeforeTheDrillAndMayStillDrill) {
    Install();
    WriteFile(scores / "Usr10001.PTS", kAnnLine);
    RigRun run;
    StartToTheUserList(run);
    ASSERT_TRUE(PressUntil(run, "n", [&] { return Shows(run, "Type A New User-name"); })) << ScreenDump(run);
    GetParam().fill(disk, folder.path);
    ASSERT_TRUE(TypeKeys(run, "BO{Enter}")) << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return Shows(run, "The scores of this user cannot be stored in"); }))
        << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "The disk is full.")) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "You may still drill")) << ScreenDump(run);

    ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Reading Speed"); })) << ScreenDump(run);
    ASSERT_TRUE(SelectDrillSettings(run, "BO", 500, 1, 3)) << ScreenDump(run);
    LetTheOnlyQuestionRunOut(run, [&] { return Shows(run, kNotStoredYet); });
    EXPECT_TRUE(ShowsSoon(run, "The disk is full.")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "It is kept for now"); })) << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return Shows(run, "Final Score on this Drill was"); })) << ScreenDump(run);
    ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "BO")) << ScreenDump(run);
    EndWithF7(run, true);
    EXPECT_EQ(FileText(scores / "Usr10001.PTS"), kAnnLine);
    EXPECT_TRUE(HistoryFileOf(scores, "BO").empty()) << "no line of BO anywhere";
}

INSTANTIATE_TEST_SUITE_P(Faults, NewUserOnAFullDisk,
                         ::testing::Values(FullDisk{"NoFreeFiles", 400,
                                                    [](const TestMount& disk, const fs::path& folder) {
                                                        FillInodes(disk, folder / "fill");
                                                    }},
                                           FullDisk{"NoFreeBytes", 0,
                                                    [](const TestMount& disk, const fs::path& folder) {
                                                        FillBytes(disk, folder / "filler");
                                                    }}),
                         [](const ::testing::TestParamInfo<FullDisk>& disk) { return std::string(disk.param.what); });

}  // namespace
}  // namespace tarvelin
