// CPU used by a program waiting for a key together with its presenter, over 5 s,
// and how soon a key's effect reaches the terminal. A real hosted pair runs
// under a pseudo-terminal: this program starts itself as the waiting program.
// Budgets: under 0.5% of one core for every way of waiting, polling loops of any
// shape included; a key's effect within one frame (about 17 ms).
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/waiting.h"

namespace {

using namespace tarvelin;

constexpr double kMeasureSeconds = 5;
constexpr int kLatencyKeys = 40;

// ---- the waiting program -------------------------------------------------------

void WaitingProgram(const std::string& mode) {
    SetColour(15, 1);
    ClearScreen();
    Locate(12, 30);
    PrintText("Waiting for a key");
    if (mode == "wait") {
        while (WaitForKeyCode() != "\x1b") {
        }
    } else if (mode == "sleep") {
        for (std::string key; key != "\x1b";) {
            SleepSeconds(0);
            key = ReadKey();
        }
    } else if (mode == "poll") {
        for (std::string key; key != "\x1b";) key = ReadKey();
    } else if (mode == "reading") {  // the reading-speed timing loop: five operations a pass
        const double start = SecondsSinceMidnight();
        for (std::string key; key != "\x1b";) {
            const double elapsed = SecondsSinceMidnight() - start;
            key = ReadKey();
            const std::string shown = NumberText(std::nearbyint(elapsed));
            Locate(3, 30);
            PrintText(shown);
        }
    } else if (mode == "twenty") {  // a key and nineteen operations more a pass
        for (std::string key; key != "\x1b";) {
            key = ReadKey();
            SetColour(14, 1);
            for (int row = 14; row < 20; ++row) {
                Locate(row, 30);
                PrintText(NumberText(row));
            }
        }
    } else {  // echo: every key changes one cell
        int count = 0;
        for (std::string key; (key = WaitForKeyCode()) != "\x1b";) {
            Locate(1, 1);
            PrintText(std::string(1, static_cast<char>('0' + ++count % 10)));
        }
    }
}

// ---- the measuring side ----------------------------------------------------------

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds used so far by a process (all its threads).
double CpuSeconds(pid_t pid) {
    clockid_t clock{};
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

pid_t ChildOf(pid_t parent) {
    DIR* proc = opendir("/proc");
    pid_t found = 0;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent) found = pid;
    }
    closedir(proc);
    return found;
}

struct Pair {
    pid_t presenter = 0;
    pid_t program = 0;
    int terminal = -1;  // the pseudo-terminal's master side
};

// Reads (and drops) what the presenter sends, until `until`; returns when the
// first bytes came, or -1.
double Drain(const Pair& pair, double until) {
    double first = -1;
    char buffer[65536];
    for (double now = Now(); now < until; now = Now()) {
        pollfd fd{pair.terminal, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>((until - now) * 1000) + 1) > 0) {
            if (read(pair.terminal, buffer, sizeof buffer) <= 0) break;
            if (first < 0) first = Now();
        }
    }
    return first;
}

Pair Start(const char* self, const char* mode) {
    Pair pair;
    winsize size{25, 80, 0, 0};
    pair.presenter = forkpty(&pair.terminal, nullptr, nullptr, &size);
    if (pair.presenter == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        unsetenv("TARVELIN_MACHINE_FD");
        execl(self, self, "--program", mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    Drain(pair, Now() + 1.0);  // start-up and the first frame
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

void MeasureIdle(const char* self, const char* mode, const char* label, double budgetPercent) {
    Pair pair = Start(self, mode);
    const double program0 = CpuSeconds(pair.program), presenter0 = CpuSeconds(pair.presenter);
    const double start = Now();
    Drain(pair, start + kMeasureSeconds);
    const double elapsed = Now() - start;
    const double program = (CpuSeconds(pair.program) - program0) / elapsed * 100;
    const double presenter = (CpuSeconds(pair.presenter) - presenter0) / elapsed * 100;
    std::printf("  %-22s program %.3f%%  presenter %.3f%%  together %.3f%% of one core (budget %g%%)\n", label,
                program, presenter, program + presenter, budgetPercent);
    Stop(pair);
}

void MeasureLatency(const char* self) {
    Pair pair = Start(self, "echo");
    std::vector<double> delays;
    for (int i = 0; i < kLatencyKeys; ++i) {
        // Keys at odd moments, so that they fall anywhere in the presenter's frame.
        Drain(pair, Now() + 0.05 + 0.0037 * (i % 13));
        const double sent = Now();
        if (write(pair.terminal, "a", 1) != 1) break;
        const double shown = Drain(pair, sent + 0.2);
        if (shown > 0) delays.push_back((shown - sent) * 1000);
    }
    Stop(pair);
    std::sort(delays.begin(), delays.end());
    if (delays.empty()) {
        std::printf("  key to screen: no answer\n");
        return;
    }
    std::printf("  key to screen: median %.1f ms, worst %.1f ms over %zu keys (budget one frame, about 17 ms)\n",
                delays[delays.size() / 2], delays.back(), delays.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--program") == 0) {
        const std::string mode = argv[2];
        return RunConsoleProgram(argc, argv, [&] { WaitingProgram(mode); });
    }
    std::printf("presenter_idle_bench: a hosted program and its presenter under a pseudo-terminal, %.0f s each\n",
                kMeasureSeconds);
    MeasureIdle(argv[0], "wait", "WaitForKeyCode", 0.5);
    MeasureIdle(argv[0], "sleep", "SleepSeconds(0)", 0.5);
    MeasureIdle(argv[0], "poll", "ReadKey loop", 0.5);
    MeasureIdle(argv[0], "reading", "reading-speed loop", 0.5);
    MeasureIdle(argv[0], "twenty", "20-operation loop", 0.5);
    MeasureLatency(argv[0]);
    return 0;
}
