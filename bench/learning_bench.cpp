// SPDX-License-Identifier: GPL-3.0-or-later
// What the memory of the words is worth to a student: 200 simulated students
// (simulated_student.h), fixed seeds, each drilling one 25-word drill of 4
// choices a day for 30 days, then tested on the whole bank on day 31. The
// expected number of words recalled with (a) random drills, (b) random drills
// led by the list of missed words (each kept until two first-try rights), (c)
// review drills from the memory; the same number of questions in each. Budget:
// (c) recalls at least 25 % more than (a). And the log loss of the memory's
// predictions against the constant average of the same reviews (must be lower):
// the predicted recall against the student's recall, and the chance of a right
// first try that it gives (recall, or a guess among the choices) against the
// first try. A review is a word's first question of a day's drill that the
// memory already holds, predicted before the drill changes it (the sequel's
// repeat shows its answer: no review); by what came before it, told apart as
// the second meeting after a right or a wrong first one, or a later review.
// Scored on the reviews of (c), and on those of (a), which the memory did not
// choose. Every figure for each student's model: two that are not FSRS, and
// FSRS itself, on which the predictions must be the student's own chances.
#include <algorithm>
#include <array>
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
    double recall = 0;  // the student's chance of recalling it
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
    double predicted = 0;
    double outcomes = 0;
    long count = 0;

    void Add(double p, bool outcome) {
        predicted += p;
        p = std::clamp(p, 1e-6, 1 - 1e-6);
        sum -= outcome ? std::log(p) : std::log(1 - p);
        outcomes += outcome ? 1 : 0;
        ++count;
    }
    double Loss() const { return sum / static_cast<double>(count); }
    double MeanPrediction() const { return predicted / static_cast<double>(count); }
    double Average() const { return outcomes / static_cast<double>(count); }
    // The loss of always predicting `constant` on these outcomes.
    double ConstantLoss(double constant) const {
        const double a = Average();
        return -(a * std::log(constant) + (1 - a) * std::log(1 - constant));
    }
};

// The reviews told apart by what the memory knew of the word before them: a
// lucky guess at the first meeting counts as right.
enum ReviewKind { AfterRightFirstMeeting, AfterWrongFirstMeeting, LaterReview, kReviewKinds };
constexpr const char* kReviewKindNames[kReviewKinds] = {"second meeting, the first right",
                                                        "second meeting, the first wrong", "later reviews"};

struct KindScores {
    LogLoss recall;    // predicted recall, against the student's recall
    LogLoss firstTry;  // predicted chance of a right first try, against it
    // The student's own chances in place of the predictions: the least loss there can be.
    LogLoss leastRecall;
    LogLoss leastFirstTry;
};

struct Predictions {
    KindScores all;
    std::array<KindScores, kReviewKinds> kinds;
    double largestGap = 0;  // between the predicted recall and the student's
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
            asked.recall = RecallProbability(student.mind, static_cast<int>(answer.record - 1), time);
            asked.recalled = unit(student.random) < asked.recall;
            answer.missed = !asked.recalled && unit(student.random) >= 1.0 / kChoices;
            if (answer.missed) {
                if (--backFill < 1) backFill = kDrillWords + 1;
                sequel[static_cast<size_t>(backFill)] = answer.record;
            }
        }
        MeetWord(student.mind, static_cast<int>(answer.record - 1), time, answer.missed);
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

// Right at the first try: recalled, or else a lucky guess.
double FirstTryChance(double recall) { return recall + (1 - recall) / kChoices; }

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
        const ReviewKind kind = word->reviews > 1 ? LaterReview
                                : word->missed    ? AfterWrongFirstMeeting
                                                  : AfterRightFirstMeeting;
        for (KindScores* kept : {&scores.all, &scores.kinds[kind]}) {
            kept->recall.Add(recall, a.recalled);
            kept->firstTry.Add(FirstTryChance(recall), !a.answer.missed);
            kept->leastRecall.Add(a.recall, a.recalled);
            kept->leastFirstTry.Add(FirstTryChance(a.recall), !a.answer.missed);
        }
        scores.largestGap = std::max(scores.largestGap, std::abs(recall - a.recall));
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
        // Kept whatever the drills: scored on reviews it did not choose too.
        ScorePredictions(student.memory, drill, today, scores);
        ApplyReviews(student.memory, ReviewsOfDrill(Answers(drill)), today);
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

// One row of the log-loss table: the mean prediction and outcome, the loss, the
// loss of the constant average of all the reviews on the same reviews, and the
// least loss there can be.
void ReportLossRow(const char* what, const LogLoss& loss, const LogLoss& least, const LogLoss& all) {
    const double constant = loss.ConstantLoss(all.Average());
    std::printf("        %-32s %6ld  %5.2f  %5.2f   %.3f   %.3f   %.3f  %s\n", what, loss.count, loss.MeanPrediction(),
                loss.Average(), loss.Loss(), constant, least.Loss(), loss.Loss() < constant ? "lower" : "NOT LOWER");
}

void ReportLossTable(const char* what, LogLoss KindScores::*loss, LogLoss KindScores::*least,
                     const Predictions& scores) {
    std::printf("      %s:\n", what);
    std::printf("        %-32s %6s  %5s  %5s   %-5s   %-5s   %-5s\n", "review", "count", "pred.", "real", "loss",
                "const", "least");
    for (const KindScores& kind : scores.kinds) {
        ReportLossRow(kReviewKindNames[&kind - scores.kinds.data()], kind.*loss, kind.*least, scores.all.*loss);
    }
    ReportLossRow("all", scores.all.*loss, scores.all.*least, scores.all.*loss);
}

void ReportPredictions(const char* drills, const Predictions& scores) {
    std::printf(
        "    log loss of the memory's predictions on the reviews of %s; const: the constant average of all of them; "
        "least: the student's own chances:\n",
        drills);
    ReportLossTable("predicted recall, against recalled", &KindScores::recall, &KindScores::leastRecall, scores);
    ReportLossTable("its chance of a right first try, against the first try", &KindScores::firstTry,
                    &KindScores::leastFirstTry, scores);
    std::printf("      the largest gap between the predicted recall and the student's: %.4f\n", scores.largestGap);
}

template <typename Mind, typename MakeMind>
void Report(const char* name, const MakeMind& makeMind) {
    Predictions onRandomDrills, onMissedWords, onReviewDrills;
    const Figures random = RunPolicy<Mind>(Policy::RandomDrills, makeMind, onRandomDrills);
    const Figures listed = RunPolicy<Mind>(Policy::MissedWordsList, makeMind, onMissedWords);
    const Figures memory = RunPolicy<Mind>(Policy::Memory, makeMind, onReviewDrills);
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
    ReportPredictions("(c), the budget's", onReviewDrills);
    ReportPredictions("(a), which the memory did not choose", onRandomDrills);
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
    Report<FsrsStudent>("FSRS-6 with its default parameters, the check of the measuring", MakeFsrsStudent);
    std::printf("  %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
