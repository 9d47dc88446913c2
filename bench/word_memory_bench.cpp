// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of a user's words after a drill, on a simulated machine in this
// process: a memory of 351 words read, 100 reviews applied and the file written
// whole (forced to the disk), as the drill's end does it. Elapsed and processor
// time, and the file's size. Budgets: 10 ms, and under 40 KB. Measured in a
// folder of the temporary folder's disk and, where there is one, of /dev/shm (a
// memory disk, whose forced writes cost nothing): the difference is the disk's.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "console/console.h"
#include "console/machine/machine_link.h"
#include "mainflow/session_state.h"
#include "results/word_memory.h"
#include "results/words_to_review.h"

namespace fs = std::filesystem;
using namespace tarvelin;

namespace {

constexpr int kBankEntries = 351;
constexpr int kDrillWords = 100;
constexpr double kBudgetMillis = 10;
constexpr double kBudgetKilobytes = 40;

// Headwords as long as the longest of the shipped bank, every count in several digits.
std::string Headword(long n) { return "HEADWORD" + std::to_string(n) + " (hed-WURD-uh-bul)"; }

// The figures of one folder.
void MeasureIn(const fs::path& parent) {
    const fs::path folder = parent / ("tarvelin-memory-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);

    SessionState session;
    session.historyFileName = "Usr12345.PTS";
    const std::string fileName = MemoryFileName(session.historyFileName);
    WordMemory memory;
    const long today = TodayOnMachine();
    for (long n = 1; n <= kBankEntries; ++n) {
        for (int review = 0; review < 12; ++review) {
            ApplyReviews(memory, {{n, Headword(n), review % 4 == 0 ? Grade::Again : Grade::Good, 12, 15}},
                         today - 400 + review * 30);
        }
    }
    WriteWordMemory(fileName, memory);

    DrillProgress progress;
    for (long n = 1; n <= kDrillWords; ++n) {
        progress.answeredWords.push_back({n * 3, Headword(n * 3), "", n % 5 == 0, 7, 15});
    }

    constexpr int kRuns = 50;
    std::vector<double> elapsed, processor;
    for (int run = 0; run < kRuns; ++run) {
        const double startElapsed = ElapsedSeconds();
        const double startProcessor = ProcessorSeconds();
        StoreWordsToReview(session, progress);
        elapsed.push_back(ElapsedSeconds() - startElapsed);
        processor.push_back(ProcessorSeconds() - startProcessor);
    }
    std::sort(elapsed.begin(), elapsed.end());
    std::sort(processor.begin(), processor.end());
    const double kilobytes = static_cast<double>(fs::file_size(fileName)) / 1024;
    std::printf(
        "  in %s: 351 words, a drill of 100 stored, %d runs: elapsed median %.2f ms, worst %.2f ms; "
        "processor median %.2f ms (budget %.0f ms)\n",
        parent.c_str(), kRuns, elapsed[elapsed.size() / 2] * 1e3, elapsed.back() * 1e3,
        processor[processor.size() / 2] * 1e3, kBudgetMillis);
    std::printf("  the file: %.1f KB (budget %.0f KB)\n", kilobytes, kBudgetKilobytes);
    fs::current_path(previous);
    fs::remove_all(folder);
}

}  // namespace

int main() {
    SimulatedMachine machine;
    machine.block->clock.epochDayOffset = 20534;  // 03-22-2026
    AttachMachine(*machine.link);
    std::printf("word memory bench\n");
    MeasureIn(fs::temp_directory_path());
    if (fs::is_directory("/dev/shm")) MeasureIn("/dev/shm");
    DetachMachine();
    return 0;
}
