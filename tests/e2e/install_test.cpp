// SPDX-License-Identifier: GPL-3.0-or-later
// The program-folder update: hidden names on a fresh install, replacement under
// whatever name a program file carries on an update, history files left alone.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "install/program_folder_update.h"
#include "tests/e2e/e2e_support.h"
#include "tests/wordbank/private_mount.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

struct InstallerResult {
    int status;
    std::string errors;  // what it wrote to stderr
};

class Installer : public ::testing::Test {
protected:
    // A build output holding every program (content "<name> <version>"), the
    // viewer's document and two prepared screens.
    void Build(const std::string& version, const std::set<std::string>& leaveOut = {}) {
        fs::remove_all(built);
        for (const char* name : {"qvq.exe", "lexbld_9.exe", "lexbld10.exe", "tarvelin.exe", "fla.exe", "qv-doc.exe"}) {
            if (leaveOut.count(name) == 0) WriteFile(built / name, std::string(name) + " " + version);
        }
        WriteFile(built / "qv-doc.txt", "document " + version);
        WriteFile(built / "scores" / "HELP1.COM", "help " + version);
        WriteFile(built / "scores" / "L", "screen " + version);
    }

    InstallerResult Install(ProgramPlacement placement = ProgramPlacement::kCopy) {
        std::ostringstream errors;
        const FolderUpdate outcome = UpdateProgramFolder(built, dest, placement, errors).outcome;
        const int status = outcome == FolderUpdate::kDone ? 0 : outcome == FolderUpdate::kFailed ? 2 : 1;
        return {status, errors.str()};
    }

    // Every file below the destination, as relative paths.
    std::set<std::string> Files() const {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dest)) {
            if (!entry.is_directory()) files.insert(fs::relative(entry.path(), dest).string());
        }
        return files;
    }

    // Every entry below the destination with what it holds (a link: where it leads).
    std::map<std::string, std::string> Contents() const {
        std::map<std::string, std::string> contents;
        for (const auto& entry : fs::recursive_directory_iterator(dest)) {
            const std::string name = fs::relative(entry.path(), dest).string();
            if (entry.is_symlink()) contents[name] = "-> " + fs::read_symlink(entry.path()).string();
            else if (entry.is_regular_file()) contents[name] = FileText(entry.path());
        }
        return contents;
    }

    ScratchFolder folder = MakeScratchProgramFolder();
    fs::path scratch{folder.path};
    fs::path built = scratch / "build" / "programs";
    fs::path dest = scratch / "Tarvelin";
};

TEST_F(Installer, FreshFolderGetsTheHiddenNames) {
    Build("v1");
    ASSERT_EQ(Install().status, 0);

    EXPECT_EQ(Files(), (std::set<std::string>{"qvq.exe", "qv-rwrds.{e}", "qv-bldbl.{e}", "qv-exec.{e}", "qv-flash.{e}",
                                              "qv-doc.exe", "qv-doc.txt", "scores/HELP1.COM", "scores/L"}));
    EXPECT_EQ(FileText(dest / "qv-rwrds.{e}"), "lexbld_9.exe v1");
    EXPECT_EQ(FileText(dest / "qv-flash.{e}"), "fla.exe v1");
    EXPECT_EQ(FileText(dest / "scores" / "HELP1.COM"), "help v1");
    for (const char* program : {"qvq.exe", "qv-exec.{e}", "qv-doc.exe"}) {
        EXPECT_NE(fs::status(dest / program).permissions() & fs::perms::owner_exec, fs::perms::none) << program;
    }
}

TEST_F(Installer, UpdateReplacesFilesUnderTheirNamesAndKeepsHistory) {
    Build("v1");
    ASSERT_EQ(Install().status, 0);
    // A run that did not end normally: three files under their working names (in a
    // case of their own), the drill folder renamed, a user's history and a note.
    fs::rename(dest / "qv-rwrds.{e}", dest / "LEXBLD_9.EXE");
    fs::rename(dest / "qv-exec.{e}", dest / "Tarvelin.EXE");
    fs::rename(dest / "scores", dest / "SCORES");
    fs::rename(dest / "qv-flash.{e}", dest / "SCORES" / "FLA.EXE");
    fs::rename(dest / "SCORES" / "HELP1.COM", dest / "SCORES" / "help1.com");
    WriteFile(dest / "SCORES" / "Usr00001.PTS", "\"Ann\",\"03-22-26\",\"09:00\",10,4,120,40,31\r\n");
    WriteFile(dest / "notes.txt", "mine");
    fs::file_time_type historyTime = fs::last_write_time(dest / "SCORES" / "Usr00001.PTS");

    Build("v2");
    ASSERT_EQ(Install().status, 0);

    EXPECT_EQ(Files(), (std::set<std::string>{"qvq.exe", "LEXBLD_9.EXE", "qv-bldbl.{e}", "Tarvelin.EXE", "qv-doc.exe",
                                              "qv-doc.txt", "notes.txt", "SCORES/FLA.EXE", "SCORES/help1.com",
                                              "SCORES/L", "SCORES/Usr00001.PTS"}));
    struct Expected {
        const char* file;
        const char* text;
    };
    for (const Expected& e : {Expected{"qvq.exe", "qvq.exe v2"}, Expected{"LEXBLD_9.EXE", "lexbld_9.exe v2"},
                              Expected{"qv-bldbl.{e}", "lexbld10.exe v2"}, Expected{"Tarvelin.EXE", "tarvelin.exe v2"},
                              Expected{"SCORES/FLA.EXE", "fla.exe v2"}, Expected{"SCORES/help1.com", "help v2"},
                              Expected{"qv-doc.txt", "document v2"}, Expected{"notes.txt", "mine"}}) {
        EXPECT_EQ(FileText(dest / e.file), e.text) << e.file;
    }
    EXPECT_EQ(FileText(dest / "SCORES" / "Usr00001.PTS"), "\"Ann\",\"03-22-26\",\"09:00\",10,4,120,40,31\r\n");
    EXPECT_EQ(fs::last_write_time(dest / "SCORES" / "Usr00001.PTS"), historyTime);
}

TEST_F(Installer, ProgramsNotBuiltAreReportedAndSkipped) {
    Build("v1", {"tarvelin.exe"});
    InstallerResult result = Install();
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.errors.find("tarvelin.exe"), std::string::npos) << result.errors;
    EXPECT_FALSE(fs::exists(dest / "qv-exec.{e}"));
    EXPECT_TRUE(fs::exists(dest / "qv-bldbl.{e}"));

    // Without a launcher there is nothing to start.
    fs::remove_all(dest);
    Build("v1", {"qvq.exe"});
    result = Install();
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("qvq.exe"), std::string::npos) << result.errors;
    EXPECT_TRUE(fs::exists(dest / "qv-rwrds.{e}"));
}

// Whether `strip` is on the search path, as the installer looks for it.
bool StripIsThere() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = std::min(folders.find(':', start), folders.size());
        if (access((folders.substr(start, end - start) + "/strip").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

TEST_F(Installer, ProgramsGoInWithoutTheirDebugInformation) {
    Build("v1");
    const std::string program = E2eProgram("outside_echo.exe");
    const std::string builtProgram = FileText(program);
    if (builtProgram.find(".debug_info") == std::string::npos) GTEST_SKIP() << "built without debug information";
    if (!StripIsThere()) GTEST_SKIP() << "no strip here: programs go in as built";
    fs::copy_file(program, built / "tarvelin.exe", fs::copy_options::overwrite_existing);
    ASSERT_EQ(Install().status, 0);

    std::string installed = FileText(dest / "qv-exec.{e}");
    EXPECT_EQ(installed.substr(0, 4),
              "\x7f"
              "ELF");
    EXPECT_EQ(installed.find(".debug_info"), std::string::npos);
#ifndef TARVELIN_SANITIZE
    // Sanitizer instrumentation makes the code itself the bulk of the file.
    EXPECT_LT(installed.size(), builtProgram.size() / 4);
#endif
    EXPECT_NE(fs::status(dest / "qv-exec.{e}").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(FileText(dest / "qvq.exe"), "qvq.exe v1") << "a file strip does not know goes in as it is";
    EXPECT_EQ(FileText(dest / "qv-doc.txt"), "document v1");
}

// A run holds the folder's lock file: an update then would swap its program
// files under it, so the installer leaves the folder alone until the run ends.
TEST_F(Installer, FolderThatTarvelinRunsFromIsLeftAlone) {
    Build("v1");
    ASSERT_EQ(Install().status, 0);
    Build("v2");
    const int lock = open((dest / ".tarvelin.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    InstallerResult result = Install();
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("Tarvelin is running from"), std::string::npos) << result.errors;
    EXPECT_EQ(FileText(dest / "qvq.exe"), "qvq.exe v1");

    close(lock);  // the run has ended
    ASSERT_EQ(Install().status, 0);
    EXPECT_EQ(FileText(dest / "qvq.exe"), "qvq.exe v2");
}

const ProgramPlacement kPlacements[] = {ProgramPlacement::kCopy, ProgramPlacement::kLink};

// An up-to-date folder is recognised without writing: it starts from a
// read-only disk. A change that cannot be written there is told, and the
// folder stays as it was.
TEST_F(Installer, UpToDateFolderIsNotWrittenAndAFailedUpdateLeavesItAsItWas) {
    for (const ProgramPlacement placement : kPlacements) {
        SCOPED_TRACE(placement == ProgramPlacement::kLink ? "linked" : "copied");
        fs::remove_all(dest);
        Build("v1");
        ASSERT_EQ(Install(placement).status, 0);
        const std::map<std::string, std::string> before = Contents();
        TestMount readOnly;
        if (!MountReadOnly(readOnly, dest.string())) GTEST_SKIP() << "no right to mount a file system here";

        InstallerResult again = Install(placement);
        EXPECT_EQ(again.status, 0) << again.errors;
        EXPECT_EQ(again.errors, "");

        WriteFile(built / "scores" / "L", "screen v2, longer");
        again = Install(placement);
        EXPECT_EQ(again.status, 2);
        EXPECT_NE(again.errors.find("scores/L"), std::string::npos) << again.errors;
        EXPECT_NE(again.errors.find("is left as it was"), std::string::npos) << again.errors;
        EXPECT_EQ(Contents(), before);
    }
}

// On a disk too small for the update, nothing of it stays: an update leaves
// the old files, a first install no folder at all.
TEST_F(Installer, UpdateThatDoesNotFitLeavesNoHalfMadeFolder) {
    TestMount disk;
    fs::create_directories(dest.parent_path() / "disk");
    dest = dest.parent_path() / "disk" / "Tarvelin";
    if (!MountTmpfs(disk, dest.parent_path().string(), 256)) GTEST_SKIP() << "no right to mount a file system here";
    Build("v1");
    ASSERT_EQ(Install().status, 0);
    const std::map<std::string, std::string> before = Contents();

    Build("v2");
    WriteFile(built / "qv-doc.txt", std::string(512 * 1024, 'd'));
    InstallerResult update = Install();
    EXPECT_EQ(update.status, 2);
    EXPECT_NE(update.errors.find("No space left on device"), std::string::npos) << update.errors;
    EXPECT_EQ(Contents(), before);

    fs::remove_all(dest);
    update = Install();
    EXPECT_EQ(update.status, 2);
    EXPECT_NE(update.errors.find("was not made"), std::string::npos) << update.errors;
    EXPECT_FALSE(fs::exists(dest));
}

// A linked folder holds links to the installed programs, under the folder's
// own names: two folders share one copy, an upgrade of it is seen at once, and
// renaming a link (as a run does) leaves the installed file as it is.
TEST_F(Installer, LinkedFoldersShareTheInstalledProgramsAndSeeAnUpgradeAtOnce) {
    Build("v1");
    const fs::path second = scratch / "Second";
    ASSERT_EQ(Install(ProgramPlacement::kLink).status, 0);
    std::ostringstream errors;
    ASSERT_EQ(UpdateProgramFolder(built, second, ProgramPlacement::kLink, errors).outcome, FolderUpdate::kDone);

    for (const fs::path& each : {dest, second}) {
        EXPECT_EQ(fs::read_symlink(each / "qv-exec.{e}"), fs::absolute(built / "tarvelin.exe"));
        EXPECT_EQ(fs::read_symlink(each / "qv-flash.{e}"), fs::absolute(built / "fla.exe"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(each / "scores" / "HELP1.COM")));
    }
    WriteFile(built / "tarvelin.exe", "tarvelin.exe v2");  // the package upgraded
    EXPECT_EQ(FileText(dest / "qv-exec.{e}"), "tarvelin.exe v2");

    fs::rename(dest / "qv-flash.{e}", dest / "scores" / "fla.exe");  // the launcher's rename
    EXPECT_EQ(FileText(dest / "scores" / "fla.exe"), "fla.exe v1");
    EXPECT_EQ(FileText(built / "fla.exe"), "fla.exe v1");
    ASSERT_EQ(Install(ProgramPlacement::kLink).status, 0) << "a link under its working name is kept";
    EXPECT_EQ(Files().count("qv-flash.{e}"), 0u);

    // A folder of copies becomes a folder of links.
    fs::remove_all(second);
    Build("v3");
    ASSERT_EQ(UpdateProgramFolder(built, second, ProgramPlacement::kCopy, errors).outcome, FolderUpdate::kDone);
    ASSERT_EQ(UpdateProgramFolder(built, second, ProgramPlacement::kLink, errors).outcome, FolderUpdate::kDone);
    EXPECT_TRUE(fs::is_symlink(second / "qvq.exe"));
}

// The folder the environment names, as each start of the tarvelin command finds it.
TEST(UserProgramFolder, FollowsTarvelinHomeThenTheDataHomeThenHome) {
    struct Case {
        const char* tarvelinHome;  // nullptr: not set
        const char* dataHome;
        const char* home;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"/srv/drill", "/data", "/home/ann", "/srv/drill"},
        {"", "/data", "/home/ann", "/data/tarvelin"},  // set but empty: not set
        {nullptr, "/data", "/home/ann", "/data/tarvelin"},
        {nullptr, "data", "/home/ann", "/home/ann/.local/share/tarvelin"},  // a relative data home is none
        {nullptr, nullptr, "/home/ann", "/home/ann/.local/share/tarvelin"},
        {nullptr, nullptr, nullptr, std::nullopt},
    };
    const char* names[] = {"TARVELIN_HOME", "XDG_DATA_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    auto set = [](const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    };
    for (const Case& c : cases) {
        const char* values[] = {c.tarvelinHome, c.dataHome, c.home};
        for (int i = 0; i < 3; ++i) set(names[i], values[i] ? std::optional<std::string>(values[i]) : std::nullopt);
        const std::optional<fs::path> folder = UserProgramFolder();
        EXPECT_EQ(folder ? std::optional<std::string>(folder->string()) : std::nullopt, c.folder)
            << (c.tarvelinHome ? c.tarvelinHome : "-") << " " << (c.dataHome ? c.dataHome : "-");
    }
    for (int i = 0; i < 3; ++i) set(names[i], saved[i]);
}

}  // namespace
}  // namespace tarvelin
