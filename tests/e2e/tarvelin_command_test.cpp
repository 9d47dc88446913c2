// SPDX-License-Identifier: GPL-3.0-or-later
// The tarvelin command as a user types it: its options and exit statuses, the
// program folder it makes before the launcher takes over, and the starts it
// refuses with a line that says why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <set>

#include "tests/e2e/command_run.h"
#include "tests/e2e/e2e_support.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

class TarvelinCommand : public ::testing::Test {
protected:
    CommandRun Run(const std::vector<std::string>& options,
                   std::map<std::string, std::optional<std::string>> changes = {}, int terminal = -1) {
        std::vector<std::string> arguments{BuiltProgramsFolder() + "/tarvelin"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        changes.emplace("TARVELIN_HOME", home.string());
        return RunCommand(arguments, changes, terminal);
    }

    std::set<std::string> Files() const {
        std::set<std::string> files;
        if (!fs::exists(home)) return files;
        for (const auto& entry : fs::recursive_directory_iterator(home)) {
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), home).string());
        }
        return files;
    }

    ScratchFolder scratch = MakeScratchProgramFolder();
    fs::path home = fs::path(scratch.path) / "Tarvelin";
};

TEST_F(TarvelinCommand, VersionAndHelpLeaveTheFolderAlone) {
    CommandRun version = Run({"--version"});
    EXPECT_EQ(version.status, 0) << version.errors;
    EXPECT_TRUE(std::regex_match(version.output, std::regex("tarvelin [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.output;

    for (const char* option : {"--help", "-h"}) {
        CommandRun help = Run({option});
        EXPECT_EQ(help.status, 0) << option;
        EXPECT_EQ(help.errors, "") << option;
        for (const std::string& told :
             {home.string(), std::string("scores/Usr*.PTS"), std::string("80 x 25"), std::string("F3 help"),
              std::string("Esc"), std::string("F2 more time"), std::string("F4 your words to review")}) {
            EXPECT_NE(help.output.find(told), std::string::npos) << option << " does not tell " << told;
        }
        EXPECT_LE(std::count(help.output.begin(), help.output.end(), '\n'), 10) << help.output;
    }
    EXPECT_FALSE(fs::exists(home));
}

TEST_F(TarvelinCommand, BadOptionsGetOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> options;
        const char* named;
    };
    for (const Case& c : {Case{{"-x"}, "-x"}, Case{{"--versoin"}, "--versoin"}, Case{{"drill"}, "drill"},
                          Case{{"--help", "--version"}, "one option"}}) {
        CommandRun run = Run(c.options);
        EXPECT_EQ(run.status, 2) << c.named;
        EXPECT_EQ(run.output, "") << c.named;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
    }
    EXPECT_FALSE(fs::exists(home));
}

// Without a terminal the folder is made all the same (the update needs none),
// and the launcher it hands over to says why it stops there.
TEST_F(TarvelinCommand, MakesTheFolderThenTheLauncherRefusesWithoutATerminal) {
    CommandRun run = Run({});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("standard output is not a terminal"), std::string::npos) << run.errors;
    const std::set<std::string> files = Files();
    for (const char* file : {"qvq.exe", "qv-rwrds.{e}", "qv-bldbl.{e}", "qv-exec.{e}", "qv-flash.{e}", "qv-doc.exe",
                             "qv-doc.txt", "scores/HELP1.COM"}) {
        EXPECT_EQ(files.count(file), 1u) << file;
    }
}

TEST_F(TarvelinCommand, RefusesADumbTerminal) {
    int master = -1, terminal = -1;
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    CommandRun run = Run({}, {{"TERM", "dumb"}}, terminal);
    close(terminal);
    close(master);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("TERM is \"dumb\""), std::string::npos) << run.errors;
}

// A folder that a run holds stays as it is: no program swapped under the run.
TEST_F(TarvelinCommand, RefusesAFolderInUse) {
    ASSERT_EQ(Run({}).status, 1);
    const fs::path launcher = home / "qvq.exe";
    WriteFile(launcher, "the running launcher");
    const int lock = open((home / ".tarvelin.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    CommandRun run = Run({});
    close(lock);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find("Tarvelin is running from " + home.string()), std::string::npos) << run.errors;
    EXPECT_EQ(FileText(launcher), "the running launcher");
}

}  // namespace
}  // namespace tarvelin
