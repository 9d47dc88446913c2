// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up as a user has it: the real tarvelin command under a pseudo-terminal
// of 80 x 25, from the build tree (the folder gets copies) and from an
// installation made by cmake --install into a scratch root (the folder gets
// links). Timed from the fork to the first full screen (the presenter's first
// whole frame: the launcher's screen) and to the word-bank builder's loading
// screen whole, on a new folder and on one that is up to date; the terminal
// answers the presenter's questions at once, as a terminal does. Budget: the
// first full screen within 20 ms of the start on an up-to-date folder.
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/hosted_pair.h"

namespace {

namespace fs = std::filesystem;
using tarvelin::bench::Now;

constexpr int kStarts = 15;
// The loading screen is in 40-column mode: each letter two columns wide.
constexpr std::string_view kLoadingScreenText = "S l o w";
// The presenter's last question to the terminal, and a plain terminal's answer.
constexpr std::string_view kLastQuestion = "\x1b[c";
constexpr std::string_view kDeviceAttributes = "\x1b[?62;22c";

// A whole frame begins by clearing the terminal.
constexpr std::string_view kWholeFrame = "\x1b[2J";

struct StartTimes {
    double fullScreenMillis = -1;
    double loadingScreenMillis = -1;
};

// One start of `command` for the folder `home`, ended once its loading screen is up.
StartTimes StartOnce(const std::string& command, const fs::path& home) {
    StartTimes times;
    winsize size{25, 80, 0, 0};
    int terminal = -1;
    const double started = Now();
    const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        setenv("TARVELIN_HOME", home.c_str(), 1);
        unsetenv("TARVELIN_MACHINE_FD");
        execl(command.c_str(), command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string output;
    bool answered = false;
    char buffer[65536];
    for (double now = Now(); now < started + 5 && times.loadingScreenMillis < 0; now = Now()) {
        pollfd fd{terminal, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) continue;
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0) break;
        output.append(buffer, static_cast<size_t>(got));
        if (times.fullScreenMillis < 0 && output.find(kWholeFrame) != std::string::npos) {
            times.fullScreenMillis = (Now() - started) * 1000;
        }
        // Answered as a terminal answers at once: the presenter asks once its
        // first frame is out, and draws the next after the answers.
        if (!answered && output.find(kLastQuestion) != std::string::npos) {
            answered = write(terminal, kDeviceAttributes.data(), kDeviceAttributes.size()) > 0;
        }
        if (output.find(kLoadingScreenText) != std::string::npos) times.loadingScreenMillis = (Now() - started) * 1000;
    }
    // The whole process group: the presenter and the builder it shows.
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    return times;
}

double Worst(const std::vector<double>& values) {
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Measure(const char* label, const std::string& command, const fs::path& scratch) {
    const fs::path home = scratch / (std::string("home-") + label);
    fs::remove_all(home);
    const StartTimes fresh = StartOnce(command, home);
    std::vector<double> screens, loading;
    for (int run = 0; run < kStarts; ++run) {
        // A start that was killed leaves working names: the next start finds the
        // folder as a run that ended would leave it, so rename them back.
        for (const auto& [working, hidden] :
             {std::pair{"lexbld_9.exe", "qv-rwrds.{e}"}, std::pair{"lexbld10.exe", "qv-bldbl.{e}"},
              std::pair{"tarvelin.exe", "qv-exec.{e}"}, std::pair{"scores/fla.exe", "qv-flash.{e}"}}) {
            std::error_code error;
            fs::rename(home / working, home / hidden, error);
        }
        const StartTimes times = StartOnce(command, home);
        if (times.fullScreenMillis > 0) screens.push_back(times.fullScreenMillis);
        if (times.loadingScreenMillis > 0) loading.push_back(times.loadingScreenMillis);
    }
    std::printf("  %-10s new folder: full screen %.1f ms, loading screen %.1f ms\n", label, fresh.fullScreenMillis,
                fresh.loadingScreenMillis);
    std::printf(
        "  %-10s up to date: full screen %.1f ms (median of %zu), worst %.1f ms; loading screen %.1f ms"
        " (median), worst %.1f ms\n",
        label, Median(screens), screens.size(), Worst(screens), Median(loading), Worst(loading));
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    char pattern[] = "/tmp/tarvelin-start-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const fs::path scratch = pattern;
    std::printf("start_bench: the tarvelin command to its first full screen (budget: 20 ms, up to date)\n");
    Measure("build tree", TARVELIN_BUILD_DIR "/programs/tarvelin", scratch);

    const fs::path root = scratch / "root";
    const std::string install = std::string("DESTDIR=") + root.string() + " " TARVELIN_CMAKE " --install " +
                                TARVELIN_BUILD_DIR " --component tarvelin --prefix /usr --strip > /dev/null";
    if (std::system(install.c_str()) == 0) {
        Measure("installed", (root / "usr/bin/tarvelin").string(), scratch);
    } else {
        std::printf("  installed  not measured: cmake --install failed\n");
    }
    std::error_code error;
    fs::remove_all(scratch, error);
    return 0;
}
