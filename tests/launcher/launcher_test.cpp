// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher in a program folder on the simulated machine: the scores folder,
// the four renames (each failure skipped), the start of the first builder, and
// the screens for a first builder that cannot start.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "tests/wordbank/private_mount.h"
#include "tests/wordbank/program_folder.h"

namespace tarvelin {
namespace {

// What the folder holds, by name ("scores/fla.exe"): each file's text, or
// "<folder>".
using Contents = std::map<std::string, std::string>;
Contents FolderContents() {
    Contents contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        std::string name = std::filesystem::relative(entry.path(), ".").string();
        contents[name] = entry.is_directory() ? "<folder>" : FileText(entry.path());
    }
    return contents;
}

struct FolderCase {
    const char* name;
    std::vector<std::string> before;  // files, each holding its own name as its text
    Contents after;
};

class Launcher : public ProgramFolder {
protected:
    // Runs the launcher; returns the program it started in its place ("" when none).
    std::string Launch() {
        try {
            RunLauncher();
        } catch (const ProgramStartedInPlace& started) {
            return std::filesystem::path(started.path).filename().string();
        } catch (const ProgramEnded& ended) {
            exitCode = ended.exitCode;
        }
        return "";
    }
    int exitCode = -1;
};

TEST_F(Launcher, GivesTheProgramFilesTheirWorkingNamesAndStartsTheFirstBuilder) {
    const Contents fromHidden = {{"lexbld_9.exe", "qv-rwrds.{e}"},
                                 {"lexbld10.exe", "qv-bldbl.{e}"},
                                 {"tarvelin.exe", "qv-exec.{e}"},
                                 {"scores", "<folder>"},
                                 {"scores/fla.exe", "qv-flash.{e}"}};
    const FolderCase cases[] = {
        {"first run", {"qv-rwrds.{e}", "qv-bldbl.{e}", "qv-exec.{e}", "qv-flash.{e}"}, fromHidden},
        {"names in capitals",
         {"QV-RWRDS.{E}", "QV-BLDBL.{E}", "QV-EXEC.{E}", "QV-FLASH.{E}"},
         {{"lexbld_9.exe", "QV-RWRDS.{E}"},
          {"lexbld10.exe", "QV-BLDBL.{E}"},
          {"tarvelin.exe", "QV-EXEC.{E}"},
          {"scores", "<folder>"},
          {"scores/fla.exe", "QV-FLASH.{E}"}}},
        // An earlier run that did not end normally left the working names.
        {"working names already",
         {"lexbld_9.exe", "lexbld10.exe", "tarvelin.exe", "scores/fla.exe"},
         {{"lexbld_9.exe", "lexbld_9.exe"},
          {"lexbld10.exe", "lexbld10.exe"},
          {"tarvelin.exe", "tarvelin.exe"},
          {"scores", "<folder>"},
          {"scores/fla.exe", "scores/fla.exe"}}},
        // A working name that is taken is never replaced.
        {"both names of one file",
         {"qv-rwrds.{e}", "lexbld_9.exe", "qv-bldbl.{e}", "qv-exec.{e}", "qv-flash.{e}"},
         {{"qv-rwrds.{e}", "qv-rwrds.{e}"},
          {"lexbld_9.exe", "lexbld_9.exe"},
          {"lexbld10.exe", "qv-bldbl.{e}"},
          {"tarvelin.exe", "qv-exec.{e}"},
          {"scores", "<folder>"},
          {"scores/fla.exe", "qv-flash.{e}"}}},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry);
        for (const std::string& file : c.before) WriteFile(file, file);
        AttachMachine(*machine.link);

        EXPECT_EQ(Launch(), "lexbld_9.exe");
        Contents expected = c.after;
        expected[".tarvelin.lock"] = "";  // the run's lock file stays, empty
        EXPECT_EQ(FolderContents(), expected);
    }
}

TEST_F(Launcher, MissingFirstBuilderShowsTheErrorScreen) {
    for (const char* file : {"qv-bldbl.{e}", "qv-exec.{e}", "qv-flash.{e}"}) WriteFile(file, file);
    Locate(3, 5);
    PrintText("left over");
    Locate(25, 1);
    PrintText("bottom row");

    EXPECT_EQ(Launch(), "");
    EXPECT_EQ(exitCode, 0);
    for (int row = 1; row <= 25; ++row) {
        std::string expected(80, ' ');
        if (row == 10) expected.replace(9, 21, "This file is missing.");
        if (row == 11) expected.replace(9, 15, "   QV-Rwrds.{E}");
        if (row == 12) expected.replace(9, 40, "You should probably re-install Tarvelin.");
        EXPECT_EQ(RowText(row), expected) << "row " << row;
    }
    EXPECT_EQ(CellAt(10, 10).attribute, 0x07);
    EXPECT_TRUE(std::filesystem::is_directory("scores"));
    EXPECT_TRUE(std::filesystem::exists("lexbld10.exe")) << "the other renames still took place";
}

// The first builder is there under its hidden name, but the program folder
// cannot be written: the screen says so instead of calling the file missing.
TEST_F(Launcher, ReadOnlyProgramFolderIsNamedAsTheCause) {
    for (const char* file : {"qv-rwrds.{e}", "qv-bldbl.{e}", "qv-exec.{e}", "qv-flash.{e}"}) WriteFile(file, file);
    TestMount readOnly;
    if (!MountReadOnly(readOnly, folder.string())) GTEST_SKIP() << "no right to mount a file system here";
    std::filesystem::current_path(folder);  // into the read-only mount

    EXPECT_EQ(Launch(), "");
    EXPECT_EQ(exitCode, 0);
    for (int row = 1; row <= 25; ++row) {
        std::string expected(80, ' ');
        if (row == 10) expected.replace(9, 46, "This file could not be given its working name.");
        if (row == 11) expected.replace(9, 15, "   QV-Rwrds.{E}");
        if (row == 12) expected.replace(9, 54, "There is no permission to write in the program folder.");
        EXPECT_EQ(RowText(row), expected) << "row " << row;
    }
    EXPECT_TRUE(std::filesystem::exists("qv-rwrds.{e}"));
}

}  // namespace
}  // namespace tarvelin
