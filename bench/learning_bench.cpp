// SPDX-License-Identifier: GPL-3.0-or-later
// What the memory of the words is worth to a student: 200 simulated students
// (simulated_student.h: memory models other than the one scheduled by), fixed
// seeds, each drilling one 25-word drill of 4 choices a day for 30 days, then
// tested on the whole bank on day 31. The expected number of words recalled
// with (a) random drills, (b) random drills led by the list of missed words
// (each kept until two first-try rights), (c) review drills from the memory;
// the same number of questions in each. Budget: (c) recalls at least 25 % more
// than (a). And the log loss of the memory's predictions on the reviews of (c)
// against the constant average of those reviews (must be lower): the predicted
// recall against the student's recall, and the chance of a right first try
// that it gives (recall, or a guess among the choices) against the first try.
// Every figure for each of the two students' models.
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

// A question as the drill program notes it, and whether the student recalled
// the word (which a real drill cannot see: a guess may be right too).
struct Asked {
    AnsweredWord answer;
    bool recalled = false;
    bool repeated = false;  // the sequel's, its answer shown
};

template <typename Mind>
struct Student {
    Mind mind;
    std::mt19937_64 random;
    std::vector<ListedWord> missedList;  // (b): newest miss first
    WordMemory memory;                   // (c)
};

// The log loss of probabilities against outcomes, and the outcomes' average.
struct LogLoss {
    double sum = 0;
    double outcomes = 0;
    long count = 0;

    void Add(double p, bool outcome) {
        p = std::clamp(p, 1e-6, 1 - 1e-6);
        sum -= outcome ? std::log(p) : std::log(1 - p);
        outcomes += outcome ? 1 : 0;
        ++count;
    }
    double Loss() const { return sum / static_cast<double>(count); }
    double Average() const { return outcomes / static_cast<double>(count); }
    double ConstantLoss() const {
        const double a = Average();
        return -(a * std::log(a) + (1 - a) * std::log(1 - a));
    }
};

struct Predictions {
    LogLoss recall;    // predicted recall, against the student's recall
    LogLoss firstTry;  // predicted chance of a right first try, against it
};

// One drill on `day`: the words of `first` asked first, the rest drawn; a missed
// word comes back in the last free slot with its answer marked, as the drill's
// sequel has it.
template <typename Mind>
std::vector<Asked> RunDrill(Student<Mind>& student, const std::vector<long>& first, int day) {
    std::uniform_int_distribution<long> draw(1, kWordsDrawn);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<long> sequel(kDrillWords + 2, 0);
    int backFill = kDrillWords + 1;
    std::vector<Asked> drill;
    for (int question = 1; question <= kDrillWords; ++question) {
        const double time = day + 0.5 + question * kQuestionDays;
        Asked asked;
        AnsweredWord& answer = asked.answer;
        asked.repeated = sequel[static_cast<size_t>(question)] != 0;
        if (asked.repeated) {
            answer.record = sequel[static_cast<size_t>(question)];
        } else {
            answer.record = static_cast<size_t>(question) <= first.size() ? first[static_cast<size_t>(question) - 1]
                                                                          : draw(student.random);
            const double recall = RecallProbability(student.mind, static_cast<int>(answer.record - 1), time);
            asked.recalled = unit(student.random) < recall;
            answer.missed = !asked.recalled && unit(student.random) >= 1.0 / kChoices;
            if (answer.missed) {
                if (--backFill < 1) backFill = kDrillWords + 1;
                sequel[static_cast<size_t>(backFill)] = answer.record;
            }
        }
        MeetWord(student.mind, static_cast<int>(answer.record - 1), time);
        drill.push_back(asked);
    }
    return drill;
}

std::vector<AnsweredWord> Answers(const std::vector<Asked>& drill) {
    std::vector<AnsweredWord> answers;
    for (const Asked& a : drill) answers.push_back(a.answer);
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

// The memory's predictions for the words of the drill it already holds, at
// their first question (a repeat shows its answer).
void ScorePredictions(const WordMemory& memory, const std::vector<Asked>& drill, long today, Predictions& scores) {
    std::set<long> seen;
    for (const Asked& a : drill) {
        if (a.repeated || !seen.insert(a.answer.record).second) continue;
        const auto word = std::find_if(memory.words.begin(), memory.words.end(),
                                       [&](const RememberedWord& w) { return w.record == a.answer.record; });
        if (word == memory.words.end()) continue;
        const double recall = RecallOn(*word, today);
        scores.recall.Add(recall, a.recalled);
        scores.firstTry.Add(recall + (1 - recall) / kChoices, !a.answer.missed);
    }
}

// The first questions of the day's drill.
template <typename Mind>
std::vector<long> FirstWords(const Student<Mind>& student, Policy policy, long today) {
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

// What the student takes away from 30 days of drills.
template <typename Mind>
Outcome DrillFor30Days(Student<Mind> student, Policy policy, Predictions& scores) {
    const long firstDay = DayNumber("03-01-2026");
    for (int day = 1; day <= kDays; ++day) {
        const long today = firstDay + day;
        const std::vector<Asked> drill = RunDrill(student, FirstWords(student, policy, today), day);
        if (policy == Policy::MissedWordsList) KeepMissedWords(student.missedList, Answers(drill));
        if (policy == Policy::Memory) {
            ScorePredictions(student.memory, drill, today, scores);
            ApplyReviews(student.memory, ReviewsOfDrill(Answers(drill)), today);
        }
    }
    Outcome outcome;
    for (int word = 0; word < kWordsDrawn; ++word) {
        outcome.recalled += RecallProbability(student.mind, word, kDays + 1.5);
        if (HasMet(student.mind, word)) ++outcome.met;
    }
    return outcome;
}

struct Figures {
    double mean = 0;    // words recalled
    double spread = 0;  // their standard deviation over the students
    double met = 0;     // words met, on average
};

template <typename Mind, typename MakeMind>
Figures RunPolicy(Policy policy, const MakeMind& makeMind, Predictions& scores) {
    std::vector<double> recalled;
    Figures f;
    for (unsigned seed = 1; seed <= kStudents; ++seed) {
        std::mt19937_64 random(seed);
        Mind mind = makeMind(kWordsDrawn, random);
        const Outcome outcome = DrillFor30Days(Student<Mind>{std::move(mind), random, {}, {}}, policy, scores);
        recalled.push_back(outcome.recalled);
        f.met += static_cast<double>(outcome.met) / kStudents;
    }
    for (double r : recalled) f.mean += r / kStudents;
    for (double r : recalled) f.spread += (r - f.mean) * (r - f.mean) / kStudents;
    f.spread = std::sqrt(f.spread);
    return f;
}

void ReportLoss(const char* what, const LogLoss& loss) {
    std::printf("    %s: %.3f; the constant average (%.2f): %.3f: %s\n", what, loss.Loss(), loss.Average(),
                loss.ConstantLoss(), loss.Loss() < loss.ConstantLoss() ? "lower" : "NOT LOWER");
}

template <typename Mind, typename MakeMind>
void Report(const char* name, const MakeMind& makeMind) {
    Predictions unused, scores;
    const Figures random = RunPolicy<Mind>(Policy::RandomDrills, makeMind, unused);
    const Figures listed = RunPolicy<Mind>(Policy::MissedWordsList, makeMind, unused);
    const Figures memory = RunPolicy<Mind>(Policy::Memory, makeMind, scores);
    const double gain = memory.mean / random.mean - 1;
    std::printf("  %s:\n", name);
    std::printf("    (a) random drills:                         %6.1f words recalled (sd %.1f) of %.0f met\n",
                random.mean, random.spread, random.met);
    std::printf(
        "    (b) random drills led by the missed words: %6.1f words recalled (sd %.1f) of %.0f met, %+.0f %% "
        "over (a)\n",
        listed.mean, listed.spread, listed.met, (listed.mean / random.mean - 1) * 100);
    std::printf(
        "    (c) review drills from the memory:         %6.1f words recalled (sd %.1f) of %.0f met, %+.0f %% "
        "over (a) (budget %+.0f %%): %s\n",
        memory.mean, memory.spread, memory.met, gain * 100, kBudgetGain * 100, gain >= kBudgetGain ? "met" : "NOT MET");
    std::printf("    log loss on the %ld reviews of (c):\n", scores.recall.count);
    ReportLoss("predicted recall, against recalled", scores.recall);
    ReportLoss("its chance of a right first try, against the first try", scores.firstTry);
}

}  // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    std::printf(
        "learning bench: %d simulated students, fixed seeds; %d days of one %d-word drill of %d choices "
        "(%d questions each), then the %d words drawn tested on day %d\n",
        kStudents, kDays, kDrillWords, kChoices, kDays * kDrillWords, kWordsDrawn, kDays + 1);
    Report<ForgettingStudent>("exponential forgetting, per-word holds, spacing effect", MakeForgettingStudent);
    Report<TracesStudent>("power-law traces in the manner of ACT-R", MakeTracesStudent);
    std::printf("  %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
