// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder's lock: taken by the first program of a run, recognised by
// the programs it starts, refused to any other run, and gone with the run.
#include "console/folder_lock.h"
#include "tests/console/coverage.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

class FolderLock : public ::testing::Test {
public:
    FolderLock() {
        unsetenv(kFolderLockEnvironmentVariable);
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tarvelin-lock-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        root = pattern;
        fs::create_directory(folder());
        fs::create_directory(otherFolder());
    }
    ~FolderLock() override {
        const int named = NamedFd();
        if (named > 2 && std::find(opened.begin(), opened.end(), named) == opened.end()) close(named);
        for (int fd : opened) close(fd);
        unsetenv(kFolderLockEnvironmentVariable);
        fs::remove_all(root);
    }

    std::string folder() const { return (root / "Tarvelin").string(); }
    std::string otherFolder() const { return (root / "Other").string(); }
    static std::string LockFile(const std::string& at) { return at + "/" + std::string(kFolderLockFileName); }

    // The descriptor the environment names for the programs to come, or -1.
    static int NamedFd() {
        const char* named = std::getenv(kFolderLockEnvironmentVariable);
        return named != nullptr ? std::atoi(named) : -1;
    }

    // Another run's hold on `at`: an open file description of its own.
    int HoldAsAnotherRun(const std::string& at) {
        int fd = open(LockFile(at).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
        opened.push_back(fd);
        return fd;
    }

    // True while some run holds the lock on `at`.
    static bool Held(const std::string& at) {
        int fd = open(LockFile(at).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(fd);
        return held;
    }

    static size_t OpenDescriptors() {
        return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
    }

    fs::path root;
    std::vector<int> opened;
};

TEST_F(FolderLock, FirstClaimTakesTheLockForTheProgramsItStarts) {
    ASSERT_TRUE(ClaimProgramFolder(folder()));
    EXPECT_TRUE(Held(folder()));
    EXPECT_EQ(fs::file_size(LockFile(folder())), 0u);

    // The named descriptor is the one on the lock file, and it outlives exec.
    const int fd = NamedFd();
    ASSERT_GE(fd, 0);
    struct stat held {};
    struct stat onDisk {};
    ASSERT_EQ(fstat(fd, &held), 0);
    ASSERT_EQ(stat(LockFile(folder()).c_str(), &onDisk), 0);
    EXPECT_EQ(held.st_ino, onDisk.st_ino);
    EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
}

// The next program of the run (after exec, or the drill program starting over)
// claims again and finds the lock its own.
TEST_F(FolderLock, NextProgramOfTheRunFindsTheLockItsOwn) {
    ASSERT_TRUE(ClaimProgramFolder(folder()));
    const int fd = NamedFd();
    fcntl(fd, F_SETFD, FD_CLOEXEC);  // as a descriptor may come
    const size_t before = OpenDescriptors();

    EXPECT_TRUE(ClaimProgramFolder(folder()));
    EXPECT_EQ(NamedFd(), fd);
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
}

TEST_F(FolderLock, StartWhileAnotherRunHoldsTheFolderIsRefusedAndKeepsNothing) {
    HoldAsAnotherRun(folder());
    const size_t before = OpenDescriptors();

    EXPECT_FALSE(ClaimProgramFolder(folder()));
    EXPECT_EQ(std::getenv(kFolderLockEnvironmentVariable), nullptr);
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(FolderLock, DifferentFoldersNeverBlockEachOther) {
    HoldAsAnotherRun(otherFolder());
    EXPECT_TRUE(ClaimProgramFolder(folder()));
}

// A run that dies, SIGKILL included, leaves its lock to the next start at once.
TEST_F(FolderLock, LockOfAKilledRunIsFreeAtOnce) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t run = fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
        char claimed = ClaimProgramFolder(folder()) ? 'y' : 'n';
        FlushCoverage();  // it is killed, with no chance to write them later
        if (write(ready[1], &claimed, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char claimed = 0;
    ASSERT_EQ(read(ready[0], &claimed, 1), 1);
    close(ready[0]);
    ASSERT_EQ(claimed, 'y');
    EXPECT_FALSE(ClaimProgramFolder(folder()));

    kill(run, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(run, &status, 0), run);
    EXPECT_TRUE(ClaimProgramFolder(folder()));
}

struct InheritedCase {
    const char* name;
    // The number the environment names, from the fixture.
    std::function<std::string(FolderLock&)> namedNumber;
};

// A number in the environment counts only when it is open on this folder's own
// lock file: anything else, with another run holding the folder, is refused.
TEST_F(FolderLock, OnlyADescriptorOnThisFoldersLockFileCountsAsInherited) {
    const InheritedCase cases[] = {
        {"not a number", [](FolderLock&) { return std::string("twelve"); }},
        {"not open", [](FolderLock&) { return std::string("987654"); }},
        {"standard input", [](FolderLock&) { return std::string("0"); }},
        {"another folder's held lock",
         [](FolderLock& test) { return std::to_string(test.HoldAsAnotherRun(test.otherFolder())); }},
    };
    for (const InheritedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string number = c.namedNumber(*this);
        setenv(kFolderLockEnvironmentVariable, number.c_str(), 1);
        if (!Held(folder())) HoldAsAnotherRun(folder());

        EXPECT_FALSE(ClaimProgramFolder(folder()));
        EXPECT_EQ(std::getenv(kFolderLockEnvironmentVariable), number) << "left as it was";
    }
    // Unheld, the same numbers give way to a lock of this run's own.
    for (int fd : opened) close(fd);
    opened.clear();
    setenv(kFolderLockEnvironmentVariable, "0", 1);
    EXPECT_TRUE(ClaimProgramFolder(folder()));
    EXPECT_GT(NamedFd(), 2);
    EXPECT_TRUE(Held(folder()));
}

}  // namespace
}  // namespace tarvelin
