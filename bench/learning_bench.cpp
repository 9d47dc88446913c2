// SPDX-License-Identifier: GPL-3.0-or-later
// What the memory of the words is worth to a student: 200 simulated students
// (simulated_student.h, a memory model other than the one scheduled by), fixed
// seeds, each drilling one 25-word drill of 4 choices a day for 30 days, then
// tested on the whole bank on day 31. The expected number of words recalled
// with (a) random drills, (b) random drills led by the list of missed words
// (each kept until two first-try rights), (c) review drills from the memory;
// the same number of questions in each. Budget: (c) recalls at least 25 % more
// than (a). And the log loss of the memory's predicted recall on the reviews of
// (c), against the constant average of those reviews (must be lower).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

#include "bench/simulated_student.h"
#include "mainflow/session_state.h"
#include "results/word_memory.h"

using namespace tarvelin;

namespace {

constexpr int kStudents = 200;
constexpr int kDays = 30;
constexpr int kDrillWords = 25;
constexpr int kChoices = 4;
constexpr int kWordsDrawn = 350;          // the drill draws from the first 350 records
constexpr double kQuestionDays = 0.0005;  // about 40 seconds a question
constexpr double kBudgetGain = 0.25;

enum class Policy { RandomDrills, MissedWordsList, Memory };

struct ListedWord {
    long record;
    int firstTryRights;
};

struct Student {
    SimulatedStudent mind;
    std::mt19937_64 random;
    std::vector<ListedWord> missedList;  // (b): newest miss first
    WordMemory memory;                   // (c)
};

struct LogLoss {
    double sum = 0;
    double rights = 0;
    long reviews = 0;
};

// One drill on `day`: the words of `first` asked first, the rest drawn; a missed
// word comes back in the last free slot with its answer marked, as the drill's
// sequel has it. The answers as the drill program notes them.
std::vector<AnsweredWord> RunDrill(Student& student, const std::vector<long>& first, int day) {
    std::uniform_int_distribution<long> draw(1, kWordsDrawn);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<long> sequel(kDrillWords + 2, 0);
    int backFill = kDrillWords + 1;
    std::vector<AnsweredWord> answers;
    for (int question = 1; question <= kDrillWords; ++question) {
        const double time = day + 0.5 + question * kQuestionDays;
        AnsweredWord answer;
        const bool repeated = sequel[static_cast<size_t>(question)] != 0;
        if (repeated) {
            answer.record = sequel[static_cast<size_t>(question)];
        } else {
            answer.record = static_cast<size_t>(question) <= first.size() ? first[static_cast<size_t>(question) - 1]
                                                                          : draw(student.random);
            const double recall = RecallProbability(student.mind, static_cast<int>(answer.record - 1), time);
            const bool right = unit(student.random) < recall + (1 - recall) / kChoices;
            answer.missed = !right;
            if (answer.missed) {
                if (--backFill < 1) backFill = kDrillWords + 1;
                sequel[static_cast<size_t>(backFill)] = answer.record;
            }
        }
        MeetWord(student.mind, static_cast<int>(answer.record - 1), time);
        answers.push_back(answer);
    }
    return answers;
}

// The missed words' list after a drill: a missed word on top, its rights
// cleared; a listed word right at the first try earns a right, and leaves with two.
void KeepMissedWords(std::vector<ListedWord>& list, const std::vector<AnsweredWord>& answers) {
    std::set<long> missed;
    for (const AnsweredWord& a : answers) {
        if (a.missed) missed.insert(a.record);
    }
    std::set<long> credited;
    for (const AnsweredWord& a : answers) {
        if (missed.count(a.record) > 0 || !credited.insert(a.record).second) continue;
        for (ListedWord& w : list) {
            if (w.record == a.record) ++w.firstTryRights;
        }
    }
    std::erase_if(list, [&](const ListedWord& w) { return w.firstTryRights >= 2 || missed.count(w.record) > 0; });
    for (const AnsweredWord& a : answers) {
        if (!a.missed) continue;
        std::erase_if(list, [&](const ListedWord& w) { return w.record == a.record; });
        list.insert(list.begin(), {a.record, 0});
    }
}

// The memory's predictions for the words of the drill it already holds (their
// first question only: a repeat shows its answer), against the first try.
void ScorePredictions(const WordMemory& memory, const std::vector<AnsweredWord>& answers, long today, LogLoss& loss) {
    std::set<long> seen;
    for (const AnsweredWord& a : answers) {
        if (!seen.insert(a.record).second) continue;
        const auto word = std::find_if(memory.words.begin(), memory.words.end(),
                                       [&](const RememberedWord& w) { return w.record == a.record; });
        if (word == memory.words.end()) continue;
        const double p = std::clamp(RecallOn(*word, today), 1e-6, 1 - 1e-6);
        loss.sum -= a.missed ? std::log(1 - p) : std::log(p);
        loss.rights += a.missed ? 0 : 1;
        ++loss.reviews;
    }
}

// The first questions of the day's drill.
std::vector<long> FirstWords(const Student& student, Policy policy, long today) {
    std::vector<long> first;
    if (policy == Policy::MissedWordsList) {
        for (const ListedWord& w : student.missedList) first.push_back(w.record);
    } else if (policy == Policy::Memory) {
        for (const RememberedWord* w : WordsToReviewOn(student.memory, today)) first.push_back(w->record);
    }
    if (first.size() > kDrillWords) first.resize(kDrillWords);
    return first;
}

struct Outcome {
    double recalled = 0;  // expected, on day 31
    int met = 0;          // words asked at least once
};

// What the student of `seed` takes away from 30 days of drills.
Outcome DrillFor30Days(Policy policy, unsigned seed, LogLoss& loss) {
    std::mt19937_64 random(seed);
    Student student{MakeStudent(StudentModel{}, kWordsDrawn, random), random, {}, {}};
    const long firstDay = DayNumber("03-01-2026");
    for (int day = 1; day <= kDays; ++day) {
        const long today = firstDay + day;
        const std::vector<AnsweredWord> answers = RunDrill(student, FirstWords(student, policy, today), day);
        if (policy == Policy::MissedWordsList) KeepMissedWords(student.missedList, answers);
        if (policy == Policy::Memory) {
            ScorePredictions(student.memory, answers, today, loss);
            ApplyReviews(student.memory, ReviewsOfDrill(answers), today);
        }
    }
    Outcome outcome;
    for (int word = 0; word < kWordsDrawn; ++word) {
        outcome.recalled += RecallProbability(student.mind, word, kDays + 1.5);
        if (!student.mind.words[static_cast<size_t>(word)].traces.empty()) ++outcome.met;
    }
    return outcome;
}

struct Figures {
    double mean = 0;    // words recalled
    double spread = 0;  // their standard deviation over the students
    double met = 0;     // words met, on average
};

Figures RunPolicy(Policy policy, LogLoss& loss) {
    std::vector<double> recalled;
    Figures f;
    for (unsigned student = 1; student <= kStudents; ++student) {
        const Outcome outcome = DrillFor30Days(policy, student, loss);
        recalled.push_back(outcome.recalled);
        f.met += static_cast<double>(outcome.met) / kStudents;
    }
    for (double r : recalled) f.mean += r / kStudents;
    for (double r : recalled) f.spread += (r - f.mean) * (r - f.mean) / kStudents;
    f.spread = std::sqrt(f.spread);
    return f;
}

}  // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    LogLoss unused, loss;
    const Figures random = RunPolicy(Policy::RandomDrills, unused);
    const Figures listed = RunPolicy(Policy::MissedWordsList, unused);
    const Figures memory = RunPolicy(Policy::Memory, loss);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const double gain = memory.mean / random.mean - 1;
    const double average = loss.rights / static_cast<double>(loss.reviews);
    const double constantLoss = -(average * std::log(average) + (1 - average) * std::log(1 - average));
    const double memoryLoss = loss.sum / static_cast<double>(loss.reviews);
    std::printf(
        "learning bench: %d simulated students, fixed seeds; %d days of one %d-word drill of %d choices "
        "(%d questions each), then the %d words drawn tested on day %d\n",
        kStudents, kDays, kDrillWords, kChoices, kDays * kDrillWords, kWordsDrawn, kDays + 1);
    std::printf("  (a) random drills:                         %6.1f words recalled (sd %.1f) of %.0f met\n",
                random.mean, random.spread, random.met);
    std::printf(
        "  (b) random drills led by the missed words: %6.1f words recalled (sd %.1f) of %.0f met, %+.0f %% over "
        "(a)\n",
        listed.mean, listed.spread, listed.met, (listed.mean / random.mean - 1) * 100);
    std::printf(
        "  (c) review drills from the memory:         %6.1f words recalled (sd %.1f) of %.0f met, %+.0f %% over "
        "(a) (budget %+.0f %%): %s\n",
        memory.mean, memory.spread, memory.met, gain * 100, kBudgetGain * 100, gain >= kBudgetGain ? "met" : "NOT MET");
    std::printf(
        "  log loss of the predicted recall on %ld reviews of (c): %.3f; the constant average (%.2f): %.3f: %s\n",
        loss.reviews, memoryLoss, average, constantLoss, memoryLoss < constantLoss ? "lower" : "NOT LOWER");
    std::printf("  %.1f s\n", seconds);
    return 0;
}
