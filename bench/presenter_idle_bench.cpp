// SPDX-License-Identifier: GPL-3.0-or-later
// CPU used by a program waiting for a key together with its presenter, over 5 s,
// and how soon a key's effect reaches the terminal. A real hosted pair runs
// under a pseudo-terminal: this program starts itself as the waiting program.
// Budgets: under 0.5% of one core for every way of waiting, polling loops of any
// shape included; a key's effect within one frame (about 17 ms).

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/hosted_pair.h"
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
        while (WaitForKeyPress() != Keys::Esc) {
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
        while (WaitForKeyPress() != Keys::Esc) {
            Locate(1, 1);
            PrintText(std::string(1, static_cast<char>('0' + ++count % 10)));
        }
    }
}

// ---- the measuring side ----------------------------------------------------------

using namespace tarvelin::bench;

void MeasureIdle(const char* self, const char* mode, const char* label, double budgetPercent) {
    Pair pair = StartPair(self, "--program", mode, 1.0);
    const CpuShare share = MeasureCpu(pair, kMeasureSeconds);
    std::printf("  %-22s program %.3f%%  presenter %.3f%%  together %.3f%% of one core (budget %g%%)\n", label,
                share.programPercent, share.presenterPercent, share.programPercent + share.presenterPercent,
                budgetPercent);
    StopPair(pair, "\x1b");
}

void MeasureLatency(const char* self) {
    Pair pair = StartPair(self, "--program", "echo", 1.0);
    const std::vector<double> delays = KeyDelays(pair, "a", kLatencyKeys);
    StopPair(pair, "\x1b");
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
    MeasureIdle(argv[0], "wait", "WaitForKeyPress", 0.5);
    MeasureIdle(argv[0], "sleep", "SleepSeconds(0)", 0.5);
    MeasureIdle(argv[0], "poll", "ReadKey loop", 0.5);
    MeasureIdle(argv[0], "reading", "reading-speed loop", 0.5);
    MeasureIdle(argv[0], "twenty", "20-operation loop", 0.5);
    MeasureLatency(argv[0]);
    return 0;
}
