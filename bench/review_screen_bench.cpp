// SPDX-License-Identifier: GPL-3.0-or-later
// The words-to-review screen on a simulated machine, in this process: from the
// key to the first page of a memory of 351 words, all due, standing and waiting
// (the file read, the words ordered, the page's meanings looked up in the bank,
// the page drawn), and a page turned. Elapsed and processor time. Budget: one
// frame, 17 ms.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "console/console.h"
#include "console/machine/machine_link.h"
#include "mainflow/session_state.h"
#include "results/word_memory.h"
#include "results/words_to_review.h"
#include "wordbank/bank_files.h"

namespace fs = std::filesystem;
using namespace tarvelin;

namespace {

constexpr int kBankEntries = 351;
constexpr double kFrameMillis = 17;

// A bank of entries with three meanings each, as long as the shipped ones.
void WriteBank() {
    OpenFile(kBankTextName, FileMode::Binary, kBankTextChannel);
    OpenFile(kBankIndexName, FileMode::Random, kBankIndexChannel, kIndexRecordLength);
    long position = 1;
    for (long n = 1; n <= kBankEntries; ++n) {
        const std::string number = std::to_string(n);
        const WordEntry entry{"HEADWORD" + number + " (HED wurd)",
                              "a first meaning of some length " + number + "|a second, shorter one|and a third"};
        const BankIndexRecord place = PlaceBankEntry(position, entry);
        WriteBankTexts(place, entry);
        WriteIndexRecord(n, place);
        position = place.defStart + place.defLength;
    }
    CloseAllFiles();
}

// Every word of the bank met on days long past, so that all are due today.
void WriteMemory() {
    WordMemory memory;
    const long today = TodayOnMachine();
    for (long n = 1; n <= kBankEntries; ++n) {
        const std::string number = std::to_string(n);
        ApplyReviews(memory, {{n, "HEADWORD" + number + " (HED wurd)", n % 3 == 0 ? Grade::Again : Grade::Good, 5, 9}},
                     today - 40 - n % 50);
    }
    WriteWordMemory(MemoryFileName("Usr12345.PTS"), memory);
}

struct Figures {
    double elapsedMedian, elapsedWorst, processorMedian;
};

// Runs `step` until the screen waits for a key that never comes.
Figures Measure(int runs, const std::function<void()>& before, const std::function<void()>& step) {
    std::vector<double> elapsed, processor;
    for (int run = 0; run < runs; ++run) {
        before();
        const double startElapsed = ElapsedSeconds();
        const double startProcessor = ProcessorSeconds();
        try {
            step();
        } catch (const SimulationStalled&) {
        }
        elapsed.push_back(ElapsedSeconds() - startElapsed);
        processor.push_back(ProcessorSeconds() - startProcessor);
    }
    std::sort(elapsed.begin(), elapsed.end());
    std::sort(processor.begin(), processor.end());
    return {elapsed[elapsed.size() / 2], elapsed.back(), processor[processor.size() / 2]};
}

void Report(const char* what, int runs, const Figures& f) {
    std::printf("  %s, %d runs: elapsed median %.2f ms, worst %.2f ms; processor median %.2f ms (budget %.0f ms)\n",
                what, runs, f.elapsedMedian * 1e3, f.elapsedWorst * 1e3, f.processorMedian * 1e3, kFrameMillis);
}

}  // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / ("tarvelin-review-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);

    SimulatedMachine machine;
    machine.block->clock.epochDayOffset = 20534;  // 03-22-2026
    AttachMachine(*machine.link);
    WriteBank();
    WriteMemory();
    SessionState session;
    session.userName = "ANN LEE";
    session.historyFileName = "Usr12345.PTS";
    constexpr int kRuns = 50;

    std::printf("review screen bench\n");
    Report("351 words due: the first page ready", kRuns,
           Measure(
               kRuns, [] {}, [&] { ShowWordsToReview(session); }));
    // A page turn: the first page drawn and PgDn waiting, then the second page ready.
    const KeyEvent pageDown{81, 0, 0, kKeyExtended};
    Report("351 words due: the first page, PgDn and the second page ready", kRuns,
           Measure(
               kRuns,
               [&] {
                   machine.link->Script({{machine.link->NowMicros(), pageDown}});
               },
               [&] { ShowWordsToReview(session); }));

    DetachMachine();
    fs::current_path(previous);
    fs::remove_all(folder);
    return 0;
}
