// SPDX-License-Identifier: GPL-3.0-or-later
// tarvelin-rig: run a program with these keys and show me the screen.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/rig/key_script.h"
#include "tools/rig/rig.h"

namespace {

using namespace tarvelin;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: tarvelin-rig [OPTION]... PROGRAM [ARGUMENT]...\n"
    "Runs PROGRAM on a machine of its own, without a terminal, and prints the screen\n"
    "it leaves. --keys and --wait-text run in the order given.\n"
    "\n"
    "  --folder DIR      the program's current folder (default: this folder, or a\n"
    "                    scratch folder with --install)\n"
    "  --install         install the built program folder into the folder first\n"
    "  --keep            keep the scratch folder of --install\n"
    "  --rate N          run the machine's clock N times faster than real time\n"
    "  --seed N          draw from seed N instead of the clock: the same keys give\n"
    "                    the same run every time (0: the clock)\n"
    "  --timeout MS      longest wait of each --wait-text and {Until} (default 10000)\n"
    "  --keys SCRIPT     type keys: abc{Enter}{F3}{Shift+F3}{Esc}{Up}{Wait 500}{Until text}\n"
    "  --wait-text TEXT  wait until TEXT shows on the screen\n"
    "  --colours         also print each row's colours (foreground/background)\n"
    "\n"
    "PROGRAM without a \"/\" is looked for in the folder, then among the built programs.\n"
    "Without a --wait-text at the end, the screen is printed once it has been still\n"
    "for half a second (or the program ended). Exit status: 0, 1 when a wait failed,\n"
    "2 for a bad command line, 3 when the program could not be started.\n";

// Key scripts and awaited texts share one type so that a single list can hold them in the order
// they were given, which is the order they run in.
struct Step {
    bool keys;  // else a text to wait for
    std::string text;
};

struct Options {
    // Empty means no --folder was given; main puts a real folder here before anything uses it.
    std::string folder;
    bool install = false;
    bool keep = false;
    uint32_t rate = 1;
    uint64_t seed = 0;
    int timeoutMillis = 10000;
    bool colours = false;
    std::vector<Step> steps;
    std::string program;
    std::vector<std::string> arguments;
};

// Ends the process with status 2 and does not return, so callers need no path for a bad value
// after calling it.
[[noreturn]] void BadCommandLine(const std::string& why) {
    std::fprintf(stderr, "tarvelin-rig: %s\n%s", why.c_str(), kUsage);
    std::exit(2);
}

long WholeNumber(const std::string& text, const char* option) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused. Empty text needs its own test, because there end already points at the closing
    // null. Zero is refused too.
    if (text.empty() || *end != '\0' || value < 1) BadCommandLine(std::string(option) + " needs a positive number");
    return value;
}

uint64_t SeedNumber(const std::string& text) {
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // make a good seed look too large.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // strtoull takes a minus sign and wraps the value round, turning "-1" into the largest 64-bit
    // number, hence the look at the first character. Zero is accepted here, unlike in WholeNumber.
    if (text.empty() || text[0] == '-' || *end != '\0' || errno == ERANGE)
        BadCommandLine("--seed needs a whole number");
    return value;
}

Options ReadCommandLine(int argc, char** argv) {
    Options options;
    int i = 1;
    // Moves the shared index onto the option's value, so the loop's own step then lands on the
    // next option.
    auto value = [&](const char* option) -> std::string {
        if (i + 1 >= argc) BadCommandLine(std::string(option) + " needs a value");
        return argv[++i];
    };
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--folder") {
            options.folder = value("--folder");
        } else if (arg == "--install") {
            options.install = true;
        } else if (arg == "--keep") {
            options.keep = true;
        } else if (arg == "--rate") {
            options.rate = static_cast<uint32_t>(WholeNumber(value("--rate"), "--rate"));
        } else if (arg == "--seed") {
            options.seed = SeedNumber(value("--seed"));
        } else if (arg == "--timeout") {
            options.timeoutMillis = static_cast<int>(WholeNumber(value("--timeout"), "--timeout"));
        } else if (arg == "--keys") {
            options.steps.push_back({true, value("--keys")});
        } else if (arg == "--wait-text") {
            options.steps.push_back({false, value("--wait-text")});
        } else if (arg == "--colours" || arg == "--colors") {
            options.colours = true;
        } else if (arg.size() > 1 && arg[0] == '-') {  // -x too: never a program called so
            BadCommandLine("unknown option " + arg);
        } else {
            // The first argument that is not an option names the program. Parsing stops there, so
            // options after it reach the program untouched, even those spelt like the rig's own.
            break;
        }
    }
    if (i >= argc) BadCommandLine("no program named");
    for (const Step& step : options.steps) {
        try {
            // Parsed only for the check, with the result dropped: a malformed script ends the run
            // with status 2 before any folder is made or program started.
            if (step.keys) ParseKeyScript(step.text);
        } catch (const std::invalid_argument& error) {
            BadCommandLine(error.what());
        }
    }
    options.program = argv[i];
    // With "--rate 4 game -x", i stands at 3 on "game" and the arguments are just "-x".
    options.arguments.assign(argv + i + 1, argv + argc);
    return options;
}

// A name with a slash is taken as a path as it stands. Otherwise the run's folder comes before the
// built programs, so a copy there wins. A name found in neither is returned unchanged, leaving
// StartProgram to deal with it.
std::string FindProgram(const std::string& program, const std::string& folder) {
    if (program.find('/') != std::string::npos) return program;
    for (const std::string& place : {folder, BuiltProgramsFolder()}) {
        std::filesystem::path candidate = std::filesystem::path(place) / program;
        if (std::filesystem::exists(candidate)) return candidate.string();
    }
    return program;
}

// Until the screen has stood still for a while, the program has ended, or time is up.
void WaitUntilStill(RigRun& run, int timeoutMillis) {
    constexpr milliseconds kStill{500};
    auto deadline = steady_clock::now() + milliseconds(timeoutMillis);
    uint32_t seen = run.machine.block->changes.load();
    auto stillSince = steady_clock::now();
    // The 10 ms wait for the exit also paces the polling. If the last change is noticed at 1200
    // ms, the loop returns at about 1700 ms. A timeout under 500 ms ends the wait before the
    // screen can count as still.
    while (!WaitForExit(run, 10) && steady_clock::now() < deadline) {
        uint32_t now = run.machine.block->changes.load();
        if (now != seen) {
            seen = now;
            stillSince = steady_clock::now();
        } else if (steady_clock::now() - stillSince >= kStill) {
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options = ReadCommandLine(argc, argv);
    // Declared out here because the folder has to last for the whole run; its path stays empty
    // unless --install is given without --folder.
    ScratchFolder scratch;
    if (options.folder.empty()) {
        if (options.install) {
            scratch = MakeScratchProgramFolder();
            options.folder = scratch.path;
        } else {
            options.folder = std::filesystem::current_path().string();
        }
    }
    // Results of 0 and 1 both count as success; only a higher one stops the run.
    if (options.install && InstallProgramFolder(options.folder) > 1) {
        std::fprintf(stderr, "tarvelin-rig: installing the program folder failed\n");
        return 3;
    }

    RigRun run;
    // The timeout and seed go into the run before StartProgram receives it.
    run.stepTimeoutMillis = options.timeoutMillis;
    run.seed = options.seed;
    try {
        StartProgram(run, options.folder, FindProgram(options.program, options.folder), options.rate,
                     options.arguments);
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "tarvelin-rig: %s\n", error.what());
        return 3;
    }

    int status = 0;
    for (const Step& step : options.steps) {
        bool done = step.keys ? TypeKeys(run, step.text) : WaitForText(run, step.text, options.timeoutMillis);
        // The first failed step ends the sequence, since later ones count on the state it should
        // have reached. The screen is still printed below, to show where things stood.
        if (!done) {
            std::fprintf(stderr, "tarvelin-rig: %s \"%s\" did not complete%s\n", step.keys ? "keys" : "wait for",
                         step.text.c_str(), run.exitCode ? " (the program ended)" : " in time");
            status = 1;
            break;
        }
    }
    // A closing --wait-text has already found the state asked for, so the screen is printed at
    // once. After closing keys, or with no steps, the program may still be drawing. The empty test
    // must come first, as back() needs an element.
    if (status == 0 && (options.steps.empty() || options.steps.back().keys)) {
        WaitUntilStill(run, options.timeoutMillis);
    }

    // Taken before StopProgram, so the dump shows the program's own last screen.
    std::fputs(ScreenDump(run, options.colours).c_str(), stdout);
    // A zero timeout asks without waiting; exitCode is read only once this says the program has
    // ended.
    if (WaitForExit(run, 0)) {
        std::printf("program ended with exit code %d\n", *run.exitCode);
    } else {
        StopProgram(run);
        std::printf("program still running; stopped by the rig\n");
    }
    if (!scratch.path.empty()) {
        std::printf("folder: %s%s\n", scratch.path.c_str(), options.keep ? "" : " (removed)");
        // The path is cleared only after it has been printed, and only for --keep.
        if (options.keep) scratch.path.clear();
    }
    // The program's own exit code is printed above but does not affect this status.
    return status;
}
