// SPDX-License-Identifier: GPL-3.0-or-later
// FSRS-6 as its authors publish it, with same-day reviews by its short-term
// formula; stability is kept between 0.001 and 36500 days, difficulty between 1
// and 10.
#include "results/fsrs.h"

#include <algorithm>
#include <cmath>

namespace tarvelin {
namespace {

constexpr double kLeastStability = 0.001;
constexpr double kGreatestStability = 36500;
constexpr double kLeastInitialStability = 0.1;

// The numbers behind Grade take part in the formulas, so renumbering the enum would change every
// result: 3 is the neutral point, and the first stability is looked up by grade.
double GradeValue(Grade grade) { return static_cast<double>(grade); }

double KeptStability(double stability) { return std::clamp(stability, kLeastStability, kGreatestStability); }

// Unclamped: the mean reversion aims at the initial difficulty of the top grade.
double InitialDifficulty(double grade, const FsrsParameters& w) { return w[4] - std::exp((grade - 1) * w[5]) + 1; }

double NextDifficulty(double difficulty, Grade grade, const FsrsParameters& w) {
    const double change = -w[6] * (GradeValue(grade) - 3);
    const double damped = difficulty + change * (10 - difficulty) / 9;
    constexpr double kEasyGrade = 4;
    return std::clamp(w[7] * InitialDifficulty(kEasyGrade, w) + (1 - w[7]) * damped, 1.0, 10.0);
}

double SameDayStability(double stability, Grade grade, const FsrsParameters& w) {
    // With the defaults the factor for Good drops below 1 once the stability passes about 2.1
    // days, which is where the floor below takes over.
    double growth = std::pow(stability, -w[19]) * std::exp(w[17] * (GradeValue(grade) - 3 + w[18]));
    // A success never lowers the stability.
    if (grade == Grade::Good) growth = std::max(growth, 1.0);
    return KeptStability(stability * growth);
}

// At a recall of 1 the last factor is 0 and the stability stays; the lower the recall was, the
// more a success adds.
double RecalledStability(const MemoryState& s, double recall, const FsrsParameters& w) {
    return KeptStability(s.stability * (1 + std::exp(w[8]) * (11 - s.difficulty) * std::pow(s.stability, -w[9]) *
                                                (std::exp((1 - recall) * w[10]) - 1)));
}

double ForgottenStability(const MemoryState& s, double recall, const FsrsParameters& w) {
    const double relearned = KeptStability(w[11] * std::pow(s.difficulty, -w[12]) *
                                           (std::pow(s.stability + 1, w[13]) - 1) * std::exp((1 - recall) * w[14]));
    // The cap keeps a lapse from raising the stability, however the formula above turns out.
    return std::min(relearned, std::max(kLeastStability, s.stability / std::exp(w[17] * w[18])));
}

}  // namespace

MemoryState FirstMemoryState(Grade grade, const FsrsParameters& w) {
    const double g = GradeValue(grade);
    // Grades count from 1 and the array from 0: Again takes w[0], Good w[2].
    return {std::max(w[static_cast<size_t>(g) - 1], kLeastInitialStability),
            std::clamp(InitialDifficulty(g, w), 1.0, 10.0)};
}

MemoryState NextMemoryState(const MemoryState& state, double elapsedDays, Grade grade, const FsrsParameters& w) {
    // A state read from a damaged source starts afresh rather than poison the formulas.
    if (!(state.stability >= kLeastStability) || !(state.difficulty >= 1)) return FirstMemoryState(grade, w);
    const double days = std::max(0.0, elapsedDays);
    MemoryState next;
    // Only exactly 0 counts as the same day; half a day already goes through the recall formulas.
    if (days == 0) {
        next.stability = SameDayStability(state.stability, grade, w);
    } else {
        const double recall = PredictedRecall(state, days, w);
        next.stability = grade == Grade::Again ? ForgottenStability(state, recall, w)
                                               : RecalledStability(state, recall, w);
    }
    next.difficulty = NextDifficulty(state.difficulty, grade, w);
    return next;
}

double PredictedRecall(const MemoryState& state, double elapsedDays, const FsrsParameters& w) {
    const double decay = -w[20];
    // Chosen so that the curve passes through kDesiredRetention when the elapsed days equal the
    // stability; about 0.98 with the defaults.
    const double factor = std::pow(kDesiredRetention, 1 / decay) - 1;
    // A default MemoryState has stability 0, which would otherwise be divided by.
    const double stability = std::max(state.stability, kLeastStability);
    return std::pow(1 + factor * std::max(0.0, elapsedDays) / stability, decay);
}

}  // namespace tarvelin
