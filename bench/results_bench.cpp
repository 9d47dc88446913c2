// SPDX-License-Identifier: GPL-3.0-or-later
// The learning-curve chart and the statistics table on a simulated machine, in
// this process: processor time of drawing the chart and showing it (budget: one
// frame, 17 ms), and of the table's first page and the chart over a history file
// of 10,000 lines (budget: 100 ms together).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "console/console.h"
#include "console/machine/machine_link.h"
#include "mainflow/session_state.h"
#include "results/results.h"

namespace fs = std::filesystem;
using namespace tarvelin;

namespace {

constexpr const char* kHistoryFile = "Usr12345.PTS";

void WriteHistory(int lines) {
    std::ofstream out(kHistoryFile, std::ios::binary);
    for (int i = 1; i <= lines; ++i) {
        out << "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,1200," << (i * 37) % 1200 << "\r\n";
    }
}

// Queues the key one second ahead on the machine's own clock, counted from the moment of the call,
// so each run has to call it again just before showing the chart.
void PressEnterSoon(SimulatedMachine& machine) {
    machine.link->Script({{machine.link->NowMicros() + 1000000, KeyEvent{28, 0, 13, 0}}});
}

struct Figures {
    // In seconds; Report turns them into milliseconds.
    double median, worst;
};

// Times everything inside `step`, key scripting and clean-up included. `runs` must be at least 1,
// or the median is read from an empty vector. With an even count the median is the upper of the
// two middle values: index 25 of 50 runs. An exception from `step` ends the measurement, so a step
// that expects one catches it itself.
Figures Measure(int runs, const std::function<void()>& step) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double before = ProcessorSeconds();
        step();
        times.push_back(ProcessorSeconds() - before);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

// The budget is only printed beside the figures; exceeding it does not change the exit status.
void Report(const char* what, int runs, const Figures& f, double budgetMillis) {
    std::printf("  %s, %d runs: processor median %.2f ms, worst %.2f ms (budget %.0f ms)\n", what, runs, f.median * 1e3,
                f.worst * 1e3, budgetMillis);
}

}  // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / ("tarvelin-results-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    // kHistoryFile is a relative name, so the folder must be current before the first
    // WriteHistory.
    fs::current_path(folder);

    SimulatedMachine machine;
    AttachMachine(*machine.link);
    SessionState session;
    session.userName = "ANN LEE";
    session.historyFileName = kHistoryFile;
    session.settings = DrillSettings{20, 4, 150};
    const std::function<void()> endSession = [] {};
    constexpr int kRuns = 50;

    std::printf("results bench\n");
    WriteHistory(12);
    Report("chart of twelve drills, drawn and shown", kRuns,
           Measure(kRuns,
                   [&] {
                       PressEnterSoon(machine);
                       ShowTrendChart(session, kHistoryFile, false, endSession);
                   }),
           17);

    WriteHistory(10000);
    Report("chart over 10,000 drills", kRuns / 5,
           Measure(kRuns / 5,
                   [&] {
                       PressEnterSoon(machine);
                       ShowTrendChart(session, kHistoryFile, false, endSession);
                   }),
           100);
    Report("statistics table's first page over 10,000 drills", kRuns / 5,
           Measure(kRuns / 5,
                   [&] {
                       int recordCounter = 0;
                       // With no key to come the table stops at its first page's wait.
                       try {
                           ShowDrillStatistics(session, kHistoryFile, recordCounter);
                       } catch (const SimulationStalled&) {
                       }
                       // A stall leaves the table by exception, so files are closed here before
                       // the next run opens the history again.
                       CloseAllFiles();
                   }),
           100);

    DetachMachine();
    // Step out of the folder before deleting it, or the process would be left in a directory that
    // is gone.
    fs::current_path(previous);
    fs::remove_all(folder);
    return 0;
}
