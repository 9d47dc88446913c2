// SPDX-License-Identifier: GPL-3.0-or-later
// Word lists of the user's own, read as the set-up reads them: 3,500 bare words
// filled from the installed WordNet and CMU dictionary; 3,500 words with their
// meanings (with and without pronunciations, which the CMU dictionary then
// fills); 100,000 lines. And a question composed over a list of 100,000 words
// against one over a list of 350. Processor time of this one process (one core).
// Budgets: the bare list under 2 s, the list with meanings under 200 ms, the
// 100,000 lines loaded, the question as fast over the long list as the short.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/machine/machine_link.h"
#include "drill/drill.h"
#include "mainflow/session_state.h"
#include "wordbank/bank_files.h"
#include "wordlists/word_list.h"

namespace fs = std::filesystem;
using namespace tarvelin;

namespace {

constexpr int kRuns = 5;
constexpr size_t kListWords = 3500;

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The median and the worst of `runs` runs, in milliseconds.
void Report(const char* what, const std::function<void()>& run, double budgetMillis) {
    std::vector<double> millis;
    for (int i = 0; i < kRuns; ++i) {
        const double start = CpuSeconds();
        run();
        millis.push_back((CpuSeconds() - start) * 1000);
    }
    std::sort(millis.begin(), millis.end());
    std::printf("%-58s median %8.1f ms, worst %8.1f ms", what, millis[millis.size() / 2], millis.back());
    if (budgetMillis > 0)
        std::printf(" (budget %.0f ms)%s", budgetMillis, millis.back() > budgetMillis ? "  OVER" : "");
    std::printf("\n");
    std::fflush(stdout);
}

// 3,500 words WordNet knows: every few lemmas of its adjective and verb
// indexes, one word each.
std::vector<std::string> WordsOfWordNet(const fs::path& folder) {
    std::vector<std::string> words;
    for (const char* part : {"index.adj", "index.verb", "index.noun"}) {
        std::ifstream in(folder / part);
        std::string line;
        for (size_t n = 0; std::getline(in, line) && words.size() < kListWords; ++n) {
            const std::string lemma = line.substr(0, line.find(' '));
            if (line.empty() || line[0] == ' ' || n % 3 != 0 ||
                lemma.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
                continue;
            words.push_back(lemma);
        }
    }
    return words;
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

}  // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / ("tarvelin-list-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const ListDictionaries installed = InstalledDictionaries();
    const std::vector<std::string> words = WordsOfWordNet(installed.wordNetFolder);

    if (words.size() == kListWords) {
        std::string bare;
        for (const std::string& word : words) bare += word + "\n";
        Write(folder / "bare.txt", bare);
        size_t filled = 0;
        Report(
            "3,500 bare words filled from WordNet and CMU",
            [&] { filled = LoadWordList(folder / "bare.txt", installed).entries.size(); }, 2000);
        std::printf("%-58s %zu of %zu words filled\n", "", filled, words.size());
    } else {
        std::printf("3,500 bare words: skipped, WordNet (wordnet-base) is not installed\n");
    }

    std::string meant, pronounced;
    for (size_t i = 0; i < kListWords; ++i) {
        const std::string word = i < words.size() ? words[i] : "word" + std::to_string(i);
        meant += word + "\tfirst meaning of " + word + "; a second meaning\n";
        pronounced += word + "\tfirst meaning of " + word + "; a second meaning\tWURD\n";
    }
    Write(folder / "meant.txt", meant);
    Write(folder / "pronounced.txt", pronounced);
    Report(
        "3,500 words with meanings and pronunciations", [&] { LoadWordList(folder / "pronounced.txt", installed); },
        200);
    Report(
        "3,500 words with meanings, pronunciations from CMU", [&] { LoadWordList(folder / "meant.txt", installed); },
        200);

    std::string lines;
    for (int i = 0; i < 100000; ++i)
        lines += "word" + std::to_string(i) + "\tmeaning " + std::to_string(i) + "\tWURD\n";
    Write(folder / "long.txt", lines);
    size_t longEntries = 0;
    Report(
        "100,000 lines", [&] { longEntries = LoadWordList(folder / "long.txt", {}).entries.size(); }, 2000);
    std::printf("%-58s %zu entries\n", "", longEntries);

    // Questions of one choice (the duplicate rule waits for the clock to tick, on
    // a bank as on a list): a list of 100,000 in memory against the bank's files.
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    SimulatedMachine machine;
    AttachMachine(*machine.link);
    // The clock's reads in a tight loop wait for its next tick; a key far ahead
    // lets the virtual clock run on.
    machine.link->Script({{machine.link->NowMicros() + (int64_t{1} << 40), KeyEvent{45, 0, 'x', 0}}});
    OpenFile(kBankTextName, FileMode::Binary, kBankTextChannel);
    OpenFile(kBankIndexName, FileMode::Random, kBankIndexChannel, kIndexRecordLength);
    long position = 1;
    for (long n = 1; n <= 351; ++n) {
        const WordEntry entry{"WORD (wurd)", "one|two|three"};
        const BankIndexRecord place = PlaceBankEntry(position, entry);
        WriteBankTexts(place, entry);
        WriteIndexRecord(n, place);
        position = place.defStart + place.defLength;
    }
    CloseAllFiles();
    for (const size_t listed : {size_t{0}, size_t{100000}}) {
        SessionState session;
        for (size_t i = 0; i < listed; ++i) session.wordListEntries.push_back({"WORD (wurd)", "one|two|three"});
        session.settings = {100, 1, 200};
        DrillProgress progress;
        SizeDrillTables(progress, session.settings);
        const std::string what = listed == 0 ? "10,000 questions from the bank"
                                             : "10,000 questions from a list of 100,000";
        Report(
            what.c_str(),
            [&] {
                for (int q = 0; q < 10000; ++q) {
                    progress.questionNumber = static_cast<int16_t>(q % 100 + 1);
                    ComposeQuestion(session, progress);
                }
            },
            0);
    }
    fs::current_path(before);
    fs::remove_all(folder);
    return 0;
}
