// How often a hosted program and its presenter wake while nothing on the
// screen changes, what they cost together, and how soon the first frame
// reaches the terminal with and without a sound device. A real hosted pair
// runs under a pseudo-terminal: this program starts itself as the program.
// Budgets: no presenter wake-up in 10 s on a still screen; program and
// presenter under 0.05% of one core; the first frame within 30 ms of the start.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/hosted_pair.h"
#include "console/console.h"
#include "console/presenter/speaker_output.h"
#include "console/waiting.h"

namespace {

using namespace tarvelin;
using bench::ChildOf;
using bench::CpuSeconds;
using bench::Now;

constexpr double kStillSeconds = 10;
constexpr int kStartRuns = 15;
constexpr const char* kScreenText = "Nothing moves here";

// ---- the program -----------------------------------------------------------------

void StillProgram() {
    SetColour(15, 1);
    ClearScreen();
    Locate(12, 30);
    PrintText(kScreenText);
    while (WaitForKeyCode() != "\x1b") {
    }
}

// ---- the measuring side ----------------------------------------------------------

// Context switches of each thread of a process so far, by thread name: each
// one a wake-up (voluntary: it slept and was woken; involuntary: preempted).
std::map<std::string, long long> Switches(pid_t pid) {
    std::map<std::string, long long> byThread;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream status(task.path() / "status");
        std::string name = task.path().filename().string();
        long long total = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("Name:")) name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:")) {
                total += std::atoll(line.c_str() + line.find(':') + 1);
            }
        }
        byThread[name] += total;
    }
    return byThread;
}

long long Total(const std::map<std::string, long long>& byThread) {
    long long total = 0;
    for (const auto& [name, count] : byThread) total += count;
    return total;
}

// The wake-ups since `before`, thread by thread.
std::string WakeupsSince(const std::map<std::string, long long>& before, const std::map<std::string, long long>& now) {
    std::string text;
    for (const auto& [name, count] : now) {
        const auto old = before.find(name);
        text += " " + name + " " + std::to_string(count - (old != before.end() ? old->second : 0));
    }
    return text;
}

struct Pair {
    pid_t presenter = 0;
    pid_t program = 0;
    int terminal = -1;
    std::string output;
};

// Reads what the presenter sends until `until` or until `wanted` has come;
// returns when it came, or -1.
double Drain(Pair& pair, double until, const char* wanted = nullptr) {
    char buffer[65536];
    for (double now = Now(); now < until; now = Now()) {
        pollfd fd{pair.terminal, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>((until - now) * 1000) + 1) <= 0) continue;
        const ssize_t n = read(pair.terminal, buffer, sizeof buffer);
        if (n <= 0) break;
        if (wanted == nullptr) continue;
        pair.output.append(buffer, static_cast<size_t>(n));
        if (pair.output.find(wanted) != std::string::npos) return Now();
    }
    return -1;
}

// `audio`: the SDL audio driver to ask for; null leaves the environment's choice.
Pair Start(const char* self, const char* audio, double& firstFrameMillis) {
    Pair pair;
    winsize size{25, 80, 0, 0};
    const double started = Now();
    pair.presenter = forkpty(&pair.terminal, nullptr, nullptr, &size);
    if (pair.presenter == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        unsetenv("TARVELIN_MACHINE_FD");
        if (audio != nullptr) setenv("SDL_AUDIODRIVER", audio, 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);  // the disk driver's output goes nowhere
        execl(self, self, "--program", static_cast<char*>(nullptr));
        _exit(127);
    }
    const double shown = Drain(pair, started + 2.0, kScreenText);
    firstFrameMillis = shown > 0 ? (shown - started) * 1000 : -1;
    Drain(pair, Now() + 0.3);  // the sound device opening beside it settles
    pair.program = ChildOf(pair.presenter);
    return pair;
}

void Stop(Pair& pair) {
    if (write(pair.terminal, "\x1b", 1) != 1) kill(pair.presenter, SIGTERM);
    Drain(pair, Now() + 0.3);
    int status = 0;
    waitpid(pair.presenter, &status, 0);
    close(pair.terminal);
}

void MeasureStill(const char* self, const char* audio, const char* label) {
    double firstFrame = 0;
    Pair pair = Start(self, audio, firstFrame);
    Drain(pair, Now() + kSpeakerHoldMicros / 1e6);  // with nothing to be heard, the sound device closes
    const auto presenter0 = Switches(pair.presenter);
    const long long program0 = Total(Switches(pair.program));
    const double presenterCpu0 = CpuSeconds(pair.presenter), programCpu0 = CpuSeconds(pair.program);
    const double start = Now();
    Drain(pair, start + kStillSeconds);
    const double elapsed = Now() - start;
    const auto presenter = Switches(pair.presenter);
    const long long programWakes = Total(Switches(pair.program)) - program0;
    const double cpu = (CpuSeconds(pair.presenter) - presenterCpu0 + CpuSeconds(pair.program) - programCpu0) /
                       elapsed * 100;
    std::printf("  %-26s presenter %lld wake-ups (by thread:%s), program %lld; together %.4f%% of one core in %.0f s\n",
                label, Total(presenter) - Total(presenter0), WakeupsSince(presenter0, presenter).c_str(), programWakes,
                cpu, elapsed);
    Stop(pair);
}

void MeasureStart(const char* self, const char* audio, const char* label) {
    std::vector<double> millis;
    for (int run = 0; run < kStartRuns; ++run) {
        double firstFrame = -1;
        Pair pair = Start(self, audio, firstFrame);
        if (firstFrame > 0) millis.push_back(firstFrame);
        Stop(pair);
    }
    std::sort(millis.begin(), millis.end());
    if (millis.empty()) {
        std::printf("  %-26s no frame\n", label);
        return;
    }
    std::printf("  %-26s first frame after %.1f ms (median), %.1f ms worst of %zu starts\n", label,
                millis[millis.size() / 2], millis.back(), millis.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--program") == 0) {
        return RunConsoleProgram(argc, argv, [] { StillProgram(); });
    }
    struct Audio {
        const char* driver;
        const char* label;
    };
    const Audio kAudio[] = {
        {nullptr, "sound as the system has it"},
        {"no-such-driver", "no sound device"},
        {"dummy", "SDL dummy device"},
        {"disk", "SDL disk device"},
    };
    std::printf("presenter_wakeup_bench: a still screen for %.0f s (budgets: no presenter wake-up, under 0.05%%)\n",
                kStillSeconds);
    MeasureStill(argv[0], nullptr, "sound as the system has it");
    MeasureStill(argv[0], "no-such-driver", "no sound device");
    MeasureStill(argv[0], "dummy", "SDL dummy device");
    std::printf("start-up to the first frame (budget 30 ms)\n");
    for (const Audio& audio : kAudio) MeasureStart(argv[0], audio.driver, audio.label);
    return 0;
}
