// SPDX-License-Identifier: GPL-3.0-or-later
// A real hosted pair for the benchmarks: a program and its presenter under a
// pseudo-terminal, started from the benchmark's own executable with a flag that
// makes it the program. Their processor time, and how soon a key's effect
// reaches the terminal.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelin::bench {

inline double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds used so far by a process (all its threads).
inline double CpuSeconds(pid_t pid) {
    clockid_t clock{};
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline pid_t ChildOf(pid_t parent) {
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

// Context switches of each thread of a process so far, by thread name: each
// one a wake-up (voluntary: it slept and was woken; involuntary: preempted).
inline std::map<std::string, long long> Switches(pid_t pid) {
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

inline long long Total(const std::map<std::string, long long>& byThread) {
    long long total = 0;
    for (const auto& [name, count] : byThread) total += count;
    return total;
}

// The wake-ups since `before`, thread by thread.
inline std::string WakeupsSince(const std::map<std::string, long long>& before,
                                const std::map<std::string, long long>& now) {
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
    int terminal = -1;  // the pseudo-terminal's master side
};

// Reads (and drops) what the presenter sends, until `until`; returns when the
// first bytes came, or -1.
inline double Drain(const Pair& pair, double until) {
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

// Runs `self flag argument` as a hosted program; returns once `settleSeconds`
// of its start-up have passed.
inline Pair StartPair(const char* self, const char* flag, const std::string& argument, double settleSeconds) {
    Pair pair;
    winsize size{25, 80, 0, 0};
    pair.presenter = forkpty(&pair.terminal, nullptr, nullptr, &size);
    if (pair.presenter == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        unsetenv("TARVELIN_MACHINE_FD");
        execl(self, self, flag, argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Drain(pair, Now() + settleSeconds);
    pair.program = ChildOf(pair.presenter);
    return pair;
}

// Types `quit` to end the program (or stops the presenter), then reaps it.
inline void StopPair(Pair& pair, std::string_view quit) {
    if (quit.empty() || write(pair.terminal, quit.data(), quit.size()) != static_cast<ssize_t>(quit.size())) {
        kill(pair.presenter, SIGTERM);
    }
    Drain(pair, Now() + 0.3);
    int status = 0;
    waitpid(pair.presenter, &status, 0);
    close(pair.terminal);
}

struct CpuShare {
    double programPercent;
    double presenterPercent;
};

// The share of one core each side uses over `seconds` of doing nothing to them.
inline CpuShare MeasureCpu(const Pair& pair, double seconds) {
    const double program0 = CpuSeconds(pair.program), presenter0 = CpuSeconds(pair.presenter);
    const double start = Now();
    Drain(pair, start + seconds);
    const double elapsed = Now() - start;
    return {(CpuSeconds(pair.program) - program0) / elapsed * 100,
            (CpuSeconds(pair.presenter) - presenter0) / elapsed * 100};
}

// Milliseconds from each key's bytes to the presenter's next write, sorted.
// Keys go at odd moments, so that they fall anywhere in the presenter's frame.
inline std::vector<double> KeyDelays(const Pair& pair, std::string_view key, int count) {
    std::vector<double> delays;
    for (int i = 0; i < count; ++i) {
        Drain(pair, Now() + 0.05 + 0.0037 * (i % 13));
        const double sent = Now();
        if (write(pair.terminal, key.data(), key.size()) != static_cast<ssize_t>(key.size())) break;
        const double shown = Drain(pair, sent + 0.2);
        if (shown > 0) delays.push_back((shown - sent) * 1000);
    }
    std::sort(delays.begin(), delays.end());
    return delays;
}

}  // namespace tarvelin::bench
