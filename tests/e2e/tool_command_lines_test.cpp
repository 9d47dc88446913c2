// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines of the developer's tools, tarvelin-rig and console-check,
// run as built: what they print and the status they end with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace tarvelin {
namespace {

// Runs the built tools as child processes and checks their exit status, stdout and stderr against
// what is expected. RunTool forks, sends the child's output into two pipes, drains them through
// ReadAll, then collects the status, so a Finished describes a program that has ended. Two of the
// tests walk a table of command lines, with CommandLine naming the failing row, while the third
// starts real programs through tarvelin-rig. No state is shared between runs, as RunTool makes a
// new scratch folder for each.
struct Finished {
    // Stays -1 when the pipes cannot be made; no test expects that value, so such a run fails its
    // status check.
    int status = -1;
    std::string out, err;
};

// Takes over fd and closes it. The loop ends at end of file or on a read error, and end of file
// comes only once no process holds the write end open.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

// Runs a built program with these arguments, its output to pipes and its
// input from nothing, in a scratch folder.
Finished RunTool(const std::string& program, const std::vector<std::string>& arguments) {
    // Declared first so that it goes out of scope only after waitpid, when the child no longer
    // works in it.
    const ScratchFolder folder = MakeScratchProgramFolder();
    const std::string path = BuiltProgramsFolder() + "/" + program;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
        close(out[0]);
        close(err[0]);
        // _exit, not exit: the forked copy of the test must not run the parent's exit handlers or
        // flush its buffered output a second time.
        if (chdir(folder.path.c_str()) != 0) _exit(127);
        // execv wants a null-terminated array of char pointers; these point into path and
        // arguments, which outlive the call.
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    // Without these two closes the parent would hold the write ends itself and ReadAll would wait
    // forever.
    close(out[1]);
    close(err[1]);
    Finished finished;
    // Neither tool says more than a pipe holds before it ends.
    finished.out = ReadAll(out[0]);
    finished.err = ReadAll(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status and is reported as -1.
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return finished;
}

// rfind from position 0 can match only at the very start, so a text shorter than start gives
// false.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// For the failure trace only: arguments are joined by spaces, unquoted.
std::string CommandLine(const std::string& program, const std::vector<std::string>& arguments) {
    std::string line = program;
    for (const std::string& argument : arguments) line += " " + argument;
    return line;
}

TEST(ToolCommandLines, TarvelinRig) {
    const std::string usage = "usage: tarvelin-rig [OPTION]... PROGRAM [ARGUMENT]...\n";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string why;  // the line before the usage on stderr; empty: the usage on stdout
    };
    // Help wins even with a program named after it. The long seed, about 10^20, is beyond the
    // 64-bit maximum of about 1.8 * 10^19 and is refused with the same words as -1.
    const Case cases[] = {
        {{"--help"}, 0, ""},
        {{"-h", "key_echo.exe"}, 0, ""},
        {{}, 2, "no program named"},
        {{"--keys", "a"}, 2, "no program named"},
        {{"--bogus", "key_echo.exe"}, 2, "unknown option --bogus"},
        {{"-x", "key_echo.exe"}, 2, "unknown option -x"},
        {{"--rate", "0", "key_echo.exe"}, 2, "--rate needs a positive number"},
        {{"--timeout", "5s", "key_echo.exe"}, 2, "--timeout needs a positive number"},
        {{"--seed", "-1", "key_echo.exe"}, 2, "--seed needs a whole number"},
        {{"--seed", "99999999999999999999", "key_echo.exe"}, 2, "--seed needs a whole number"},
        {{"--folder"}, 2, "--folder needs a value"},
        {{"--keys", "{Nope}", "key_echo.exe"}, 2, "key script: cannot type {Nope}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CommandLine("tarvelin-rig", c.arguments));
        const Finished run = RunTool("tarvelin-rig", c.arguments);
        EXPECT_EQ(run.status, c.status);
        if (c.why.empty()) {
            EXPECT_TRUE(StartsWith(run.out, usage)) << run.out;
            EXPECT_NE(run.out.find("Exit status: 0, 1 when a wait failed"), std::string::npos);
            EXPECT_EQ(run.err, "");
        } else {
            // For an empty command line this is "tarvelin-rig: no program named", a newline, then
            // the usage line; whatever follows is not compared.
            EXPECT_TRUE(StartsWith(run.err, "tarvelin-rig: " + c.why + "\n" + usage)) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST(ToolCommandLines, TarvelinRigRunsAProgramOrSaysWhyNot) {
    // Status 3 keeps a program that cannot be started apart from a bad command line, which gives
    // 2.
    const Finished missing = RunTool("tarvelin-rig", {"/nonexistent/program"});
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.err.find("cannot start /nonexistent/program"), std::string::npos) << missing.err;

    // A test program typed at; its screen printed, then how it ended.
    const Finished echoed = RunTool("tarvelin-rig", {"--rate", "20", "--keys", "q", E2eProgram("key_echo.exe")});
    EXPECT_EQ(echoed.status, 0) << echoed.err;
    // 113 is the character code of the typed q.
    EXPECT_NE(echoed.out.find(" 2|113 "), std::string::npos) << echoed.out;
    EXPECT_NE(echoed.out.find("program ended with exit code 0\n"), std::string::npos) << echoed.out;

    // The text never appears, so the wait has to run out while the program is still going.
    const Finished waited =
        RunTool("tarvelin-rig", {"--timeout", "300", "--wait-text", "never shown", E2eProgram("key_echo.exe")});
    EXPECT_EQ(waited.status, 1);
    EXPECT_NE(waited.err.find("wait for \"never shown\" did not complete in time"), std::string::npos) << waited.err;
    EXPECT_NE(waited.out.find("program still running; stopped by the rig\n"), std::string::npos) << waited.out;
}

TEST(ToolCommandLines, ConsoleCheck) {
    const std::string usage = "usage: console-check [chart|colours|wide|keys|tones|graphics]\n";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;  // what stderr starts with
    };
    // Each row spells out its usage line, unlike the table for tarvelin-rig, because the last
    // row's message is not followed by one. CHART shows that page names are case-sensitive.
    const Case cases[] = {
        {{"--help"}, 0, ""},
        {{"-h"}, 0, ""},
        {{"bogus"}, 2, "console-check: no check page or option called bogus\n" + usage},
        {{"--bogus"}, 2, "console-check: no check page or option called --bogus\n" + usage},
        {{"CHART"}, 2, "console-check: no check page or option called CHART\n" + usage},
        {{"chart", "keys"}, 2, "console-check: one page name at most\n" + usage},
        // A page named rightly, but no terminal to show it on.
        {{"keys"}, 1, "tarvelin: standard output is not a terminal (Tarvelin needs a full-screen terminal)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CommandLine("console-check", c.arguments));
        const Finished run = RunTool("console-check", c.arguments);
        EXPECT_EQ(run.status, c.status);
        // An empty err marks a help row, where the usage goes to stdout and stderr must stay
        // empty.
        if (c.err.empty()) {
            EXPECT_TRUE(StartsWith(run.out, usage)) << run.out;
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_TRUE(StartsWith(run.err, c.err)) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
}

}  // namespace
}  // namespace tarvelin
