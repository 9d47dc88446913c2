// SPDX-License-Identifier: GPL-3.0-or-later
// The run's working files where scores may not be written: they meet in one
// private folder by every spelling, the history files stay where they are, and
// a folder handed down is used only when it is the run's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/paths.h"
#include "console/run_work_folder.h"
#include "tests/console/scratch_folder.h"
#include "tests/scoped_variable.h"
#include "tests/wordbank/private_mount.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

class RunWorkFolder : public ScratchFolderConsole {
protected:
    void SetUp() override {
        fs::create_directories("scores");
        fs::create_directories("tmp");
        Put("scores/Usr10001.PTS", "ann\r\n");
        tmp.emplace("TMPDIR", (fs::current_path() / "tmp").string());
        runFolder.emplace(kRunWorkFolderVariable, std::nullopt);
    }
    void TearDown() override { RemoveRunWorkFolder(); }
    bool LockScores() { return MountReadOnly(readOnly, (fs::current_path() / "scores").string()); }

    std::optional<ScopedVariable> tmp;
    std::optional<ScopedVariable> runFolder;
    TestMount readOnly;
};

TEST_F(RunWorkFolder, AReadOnlyScoresKeepsTheBankInTheRunsOwnFolder) {
    if (!LockScores()) GTEST_SKIP() << "no right to mount a file system here";
    // The builder's name and the drill program's name are one file.
    OpenFile("scores\\WrdBnk4.bin", FileMode::Binary, 1);
    PutRecord(1, std::nullopt, "bank");
    CloseFile(1);
    const std::string placed = ResolvePath("scores\\WrdBnk4.bin");
    EXPECT_EQ(ResolvePath("SCORES/wrdbnk4.BIN"), placed);
    EXPECT_EQ(Bytes(placed), "bank");
    ASSERT_TRUE(WorkingFilesAreElsewhere());
    const fs::path own = fs::path(placed).parent_path();
    EXPECT_EQ(own.parent_path(), fs::current_path() / "tmp");
    struct stat status {};
    ASSERT_EQ(lstat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // A history file is never moved: writing it stays refused.
    EXPECT_EQ(ResolvePath("scores\\Usr10001.PTS"), "scores/Usr10001.PTS");
    EXPECT_EQ(ErrorOf([] { OpenFile("scores\\Usr10001.PTS", FileMode::Append, 1); }), 70);

    RemoveRunWorkFolder();
    EXPECT_FALSE(fs::exists(own));
    EXPECT_FALSE(WorkingFilesAreElsewhere());
}

TEST_F(RunWorkFolder, AWritableScoresKeepsItsFiles) {
    EXPECT_EQ(ResolvePath("scores\\FileList.Txt"), "scores/FileList.Txt");
    EXPECT_FALSE(WorkingFilesAreElsewhere());
    EXPECT_TRUE(fs::is_empty("tmp"));
}

// A folder named in the environment that others may enter, or a link, is not
// the run's own: a new one is made instead, and the named one is left alone.
TEST_F(RunWorkFolder, AHandedDownFolderIsUsedOnlyWhenItIsTheRunsOwn) {
    fs::create_directories("open");
    chmod("open", 0755);
    fs::create_directories("private");
    chmod("private", 0700);
    fs::create_directory_symlink(fs::current_path() / "private", "link");
    if (!LockScores()) GTEST_SKIP() << "no right to mount a file system here";
    for (const char* named : {"open", "link"}) {
        SCOPED_TRACE(named);
        setenv(kRunWorkFolderVariable, (fs::current_path() / named).c_str(), 1);
        const fs::path placed = ResolvePath("scores\\WrdFnd4.bin");
        EXPECT_EQ(placed.parent_path().parent_path(), fs::current_path() / "tmp") << placed;
        RemoveRunWorkFolder();
    }
    EXPECT_TRUE(fs::exists("open"));
    EXPECT_TRUE(fs::exists("private"));
    EXPECT_TRUE(fs::is_empty("tmp"));
}

}  // namespace
}  // namespace tarvelin
