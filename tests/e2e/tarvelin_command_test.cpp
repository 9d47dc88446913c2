// SPDX-License-Identifier: GPL-3.0-or-later
// The tarvelin command as a user types it: its options and exit statuses, the
// program folder it makes before the launcher takes over, and the starts it
// refuses with a line that says why.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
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

// Runs the built command as a child process and checks its exit status, its two output streams and
// what it leaves on disk. Run points TARVELIN_HOME at a path inside a scratch folder that the
// fixture itself does not create, so a test can tell from the path's mere existence whether the
// command made its folder. Tests that need a terminal open a pseudo-terminal, hand its descriptor
// to Run and close both ends only after the command has ended.
class TarvelinCommand : public ::testing::Test {
protected:
    // `command`: what runs the tarvelin command, given `options` (by default, itself).
    CommandRun Run(const std::vector<std::string>& options,
                   std::map<std::string, std::optional<std::string>> changes = {}, int terminal = -1,
                   const std::string& command = BuiltProgramsFolder() + "/tarvelin") {
        std::vector<std::string> arguments{command};
        arguments.insert(arguments.end(), options.begin(), options.end());
        // emplace adds the variable only if the caller has not set it, so a test may pass a
        // TARVELIN_HOME of its own.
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
    // Built from scratch.path, so it has to stay declared after scratch: members are initialised
    // in the order of their declaration.
    fs::path home = fs::path(scratch.path) / "Tarvelin";
};

TEST_F(TarvelinCommand, VersionAndHelpLeaveTheFolderAlone) {
    CommandRun version = Run({"--version"});
    EXPECT_EQ(version.status, 0) << version.errors;
    // regex_match must cover the whole output, so a version line such as "tarvelin 1.2.3" with
    // nothing after it fails: at least one more line has to follow.
    EXPECT_TRUE(std::regex_match(version.output, std::regex("tarvelin [0-9]+\\.[0-9]+\\.[0-9]+\n(.*\n)+")))
        << version.output;
    EXPECT_NE(version.output.find("GNU General Public License, version 3 or later"), std::string::npos)
        << version.output;
    // Either wording passes, since the outcome depends on the libraries of the machine running the
    // test.
    EXPECT_TRUE(std::regex_search(version.output, std::regex("\n(Sound through: |No sound library found)[^\n]*\n$")))
        << version.output;

    for (const char* option : {"--help", "-h"}) {
        CommandRun help = Run({option});
        EXPECT_EQ(help.status, 0) << option;
        EXPECT_EQ(help.errors, "") << option;
        // The folder in the help must be the one set through TARVELIN_HOME, not a fixed default.
        for (const std::string& told :
             {home.string(), std::string("scores/Usr*.PTS"), std::string("80 x 25"), std::string("F3 help"),
              std::string("Esc"), std::string("F2 more time"), std::string("F4 your words to review"),
              std::string("F6 word lists"), std::string("F8 there"), std::string("F9 speech")}) {
            EXPECT_NE(help.output.find(told), std::string::npos) << option << " does not tell " << told;
        }
        EXPECT_NE(help.output.find("Sound"), std::string::npos) << option << " names no sound back end";
        EXPECT_LE(std::count(help.output.begin(), help.output.end(), '\n'), 13) << help.output;
    }
    EXPECT_FALSE(fs::exists(home));
}

TEST_F(TarvelinCommand, BadOptionsGetOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> options;
        const char* named;
    };
    // The last case pairs two options that are valid alone, so its error is matched by the reason
    // and not by an option's name.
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

// The sound libraries are found at run time: where one is installed the
// command names it, and with none it says that the speaker stays silent.
TEST_F(TarvelinCommand, NamesTheSoundBackEndsFound) {
    struct Library {
        const char* soname;
        const char* named;
        std::string path;  // empty: not installed here
    };
    std::vector<Library> libraries{{"libpulse.so.0", "libpulse", ""}, {"libSDL2-2.0.so.0", "SDL2", ""}};
    for (Library& library : libraries) {
        // Looking the library up by soname leaves the search to the loader; the link map then
        // tells which file it loaded, the path that is needed below to hide it.
        void* handle = dlopen(library.soname, RTLD_LAZY | RTLD_LOCAL);
        link_map* map = nullptr;
        if (handle != nullptr && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0) library.path = map->l_name;
    }
    CommandRun version = Run({"--version"});
    for (const Library& library : libraries) {
        // Compares two truths: a library must be named if it was found here and must not be named
        // if it was not.
        EXPECT_EQ(version.output.find(library.named) != std::string::npos, !library.path.empty()) << version.output;
    }

    // Hidden from the command in a mount namespace of its own.
    if (RunCommand({"/usr/bin/unshare", "--mount", "true"}).status != 0) {
        GTEST_SKIP() << "no right to make a mount namespace (not root, or a container without it)";
    }
    // With both libraries found this becomes two bind mounts, each followed by "&&", so the exec
    // appended later runs only if they succeed; with none found it stays empty and the exec stands
    // alone. A library path covered by /dev/null can no longer be loaded.
    std::string hide;
    for (const Library& library : libraries) {
        if (!library.path.empty()) hide += "mount --bind /dev/null " + library.path + " && ";
    }
    for (const char* option : {"--version", "--help"}) {
        // The shell takes the first argument after its script as $0, here the command, and the
        // rest as $@, here the option. Private propagation keeps the mounts out of the machine's
        // own namespace, and exec makes the status that of the command.
        CommandRun silent = Run({"--mount", "--propagation", "private", "/bin/sh", "-c", hide + "exec \"$0\" \"$@\"",
                                 BuiltProgramsFolder() + "/tarvelin", option},
                                {}, -1, "/usr/bin/unshare");
        EXPECT_EQ(silent.status, 0) << silent.errors;
        EXPECT_NE(silent.output.find("No sound library found"), std::string::npos) << option << ": " << silent.output;
    }
}

// A start the launcher would refuse is refused before anything is made: no
// folder is left behind for a run that never was.
TEST_F(TarvelinCommand, RefusesWithoutAUsableTerminalBeforeMakingTheFolder) {
    struct Case {
        const char* what;
        bool terminal;
        const char* term;
        const char* reason;
    };
    for (const Case& c : {Case{"no terminal", false, "xterm", "standard output is not a terminal"},
                          Case{"a dumb terminal", true, "dumb", "TERM is \"dumb\""}}) {
        SCOPED_TRACE(c.what);
        int master = -1, terminal = -1;
        if (c.terminal) {
            ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
        }
        // Each case lacks just one thing: the first has a usable TERM but no terminal, the second
        // a real terminal but a dumb TERM, so the reason given can be told apart.
        CommandRun run = Run({}, {{"TERM", c.term}}, terminal);
        if (c.terminal) {
            close(terminal);
            close(master);
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(home)) << "a folder made for a refused start";
    }
}

// A folder that a run holds stays as it is: no program swapped under the run.
TEST_F(TarvelinCommand, RefusesAFolderInUse) {
    ASSERT_EQ(InstallProgramFolder(home.string()), 0);
    const fs::path launcher = home / "qvq.exe";
    // Marker text in place of the real program: if the command renewed the launcher, the
    // comparison at the end would show it.
    WriteFile(launcher, "the running launcher");
    const int lock = open((home / ".tarvelin.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    // The lock belongs to this open file, so the command's own opening of it conflicts although
    // the test is its parent. The descriptor must stay open until Run returns, as closing it gives
    // up the lock.
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    int master = -1, terminal = -1;
    // A real terminal and a usable TERM, so that the held lock is what the start is refused for.
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    CommandRun run = Run({}, {{"TERM", "xterm"}}, terminal);
    close(terminal);
    close(master);
    close(lock);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find("Tarvelin is running from " + home.string()), std::string::npos) << run.errors;
    EXPECT_EQ(FileText(launcher), "the running launcher");
}

}  // namespace
}  // namespace tarvelin
