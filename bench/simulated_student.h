// SPDX-License-Identifier: GPL-3.0-or-later
// Simulated students for the learning benchmark. Every meeting with a word shows
// its right answer, whatever was chosen; a multiple-choice question is answered
// right at the first try when the word is recalled, or else by a lucky guess.
// The first two follow models other than the one Tarvelin schedules by, and
// learn the same from a meeting whether it was missed or not; the third is that
// model itself, graded by the drill, the check of the measuring.
//
// - ForgettingStudent: each word is forgotten exponentially, from a hold (the
//   days in which its recall falls to 1/e) that differs from word to word; a
//   meeting multiplies the hold by more the more of the word was forgotten (the
//   spacing effect: a word met again while still fresh gains little).
// - TracesStudent: in the manner of ACT-R's declarative memory, each meeting
//   adds a trace that fades by a power law, faster when the word was still
//   strong at that meeting; words differ in how fast their traces fade.
// - FsrsStudent: FSRS-6 with its default parameters. A day's meetings with a
//   word are one review, graded as a drill grades it (Again on any miss), that
//   changes the word's state by FSRS's formulas; its recall follows FSRS's
//   forgetting curve. The memory's predictions should be its very recall.
#pragma once

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "results/fsrs.h"

namespace tarvelin {

// ---- exponential forgetting ----------------------------------------------------

struct ForgettingModel {
    double firstHold = 1.0;   // days, after the first meeting, for a word of middling difficulty
    double holdSpread = 0.5;  // of the words' first holds (of its logarithm)
    double spacingGain = 4;   // a meeting multiplies the hold by 1 + gain x (1 - recall)
};

struct ForgettingWord {
    bool met = false;
    double hold = 0;  // days
    double lastMet = 0;
    double difficulty = 1;  // the first hold's factor
};

struct ForgettingStudent {
    ForgettingModel model;
    std::vector<ForgettingWord> words;
};

inline ForgettingStudent MakeForgettingStudent(int words, std::mt19937_64& random) {
    ForgettingStudent student{ForgettingModel{}, std::vector<ForgettingWord>(static_cast<size_t>(words))};
    std::normal_distribution<double> spread(0, student.model.holdSpread);
    for (ForgettingWord& word : student.words) word.difficulty = std::exp(spread(random));
    return student;
}

inline double RecallProbability(const ForgettingStudent& student, int word, double time) {
    const ForgettingWord& w = student.words[static_cast<size_t>(word)];
    return w.met ? std::exp(-std::max(0.0, time - w.lastMet) / w.hold) : 0;
}

inline void MeetWord(ForgettingStudent& student, int word, double time, bool /*missed*/) {
    const double recall = RecallProbability(student, word, time);
    ForgettingWord& w = student.words[static_cast<size_t>(word)];
    w.hold = w.met ? w.hold * (1 + student.model.spacingGain * (1 - recall)) : student.model.firstHold * w.difficulty;
    w.met = true;
    w.lastMet = time;
}

inline bool HasMet(const ForgettingStudent& student, int word) { return student.words[static_cast<size_t>(word)].met; }

// ---- power-law traces ----------------------------------------------------------

struct TracesModel {
    double baseDecay = 0.35;      // a trace's decay on a word met for the first time
    double decaySpread = 0.35;    // of the words' decays (of its logarithm)
    double spacingWeight = 0.25;  // how much a strong memory speeds its new trace's decay
    double threshold = -0.3;      // the activation recalled half the time
    double noise = 0.35;          // the width of the step from forgotten to recalled
    double shortestAge = 0.001;   // days: a trace is never younger than this (a minute and a half)
};

struct Trace {
    double time;  // days
    double decay;
};

struct TracesWord {
    double decayFactor = 1;
    std::vector<Trace> traces;
};

struct TracesStudent {
    TracesModel model;
    std::vector<TracesWord> words;
};

inline TracesStudent MakeTracesStudent(int words, std::mt19937_64& random) {
    TracesStudent student{TracesModel{}, std::vector<TracesWord>(static_cast<size_t>(words))};
    std::normal_distribution<double> spread(0, student.model.decaySpread);
    for (TracesWord& word : student.words) word.decayFactor = std::exp(spread(random));
    return student;
}

inline double Activation(const TracesStudent& student, int word, double time) {
    double sum = 0;
    for (const Trace& trace : student.words[static_cast<size_t>(word)].traces) {
        if (trace.time < time) sum += std::pow(std::max(time - trace.time, student.model.shortestAge), -trace.decay);
    }
    return sum > 0 ? std::log(sum) : -std::numeric_limits<double>::infinity();
}

inline double RecallProbability(const TracesStudent& student, int word, double time) {
    const double activation = Activation(student, word, time);
    return 1 / (1 + std::exp((student.model.threshold - activation) / student.model.noise));
}

inline void MeetWord(TracesStudent& student, int word, double time, bool /*missed*/) {
    const double activation = Activation(student, word, time);
    const double strength = std::isfinite(activation) ? std::exp(activation) : 0;
    TracesWord& w = student.words[static_cast<size_t>(word)];
    w.traces.push_back({time, (student.model.spacingWeight * strength + student.model.baseDecay) * w.decayFactor});
}

inline bool HasMet(const TracesStudent& student, int word) {
    return !student.words[static_cast<size_t>(word)].traces.empty();
}

// ---- FSRS-6 itself ------------------------------------------------------------------

struct FsrsWord {
    bool met = false;
    MemoryState state;    // after the last review
    double reviewed = 0;  // when the last review began, in days
    bool missedThatDay = false;
    // What the last review started from, to grade it down on a later miss that day.
    bool metBefore = false;
    MemoryState before;
    double reviewedBefore = 0;
};

struct FsrsStudent {
    std::vector<FsrsWord> words;
};

inline FsrsStudent MakeFsrsStudent(int words, std::mt19937_64& /*random*/) {
    return FsrsStudent{std::vector<FsrsWord>(static_cast<size_t>(words))};
}

inline double RecallProbability(const FsrsStudent& student, int word, double time) {
    const FsrsWord& w = student.words[static_cast<size_t>(word)];
    return w.met ? PredictedRecall(w.state, time - w.reviewed) : 0;
}

inline void MeetWord(FsrsStudent& student, int word, double time, bool missed) {
    FsrsWord& w = student.words[static_cast<size_t>(word)];
    const Grade grade = missed ? Grade::Again : Grade::Good;
    if (w.met && std::floor(time) == std::floor(w.reviewed)) {
        if (missed && !w.missedThatDay) {
            w.missedThatDay = true;
            w.state = w.metBefore ? NextMemoryState(w.before, w.reviewed - w.reviewedBefore, grade)
                                  : FirstMemoryState(grade);
        }
        return;
    }
    w.metBefore = w.met;
    w.before = w.state;
    w.reviewedBefore = w.reviewed;
    w.state = w.met ? NextMemoryState(w.state, time - w.reviewed, grade) : FirstMemoryState(grade);
    w.met = true;
    w.reviewed = time;
    w.missedThatDay = missed;
}

inline bool HasMet(const FsrsStudent& student, int word) { return student.words[static_cast<size_t>(word)].met; }

}  // namespace tarvelin
