// SPDX-License-Identifier: GPL-3.0-or-later
// Simulated students for the learning benchmark, whose memories follow models
// other than the one Tarvelin schedules by. Every meeting with a word shows its
// right answer, whatever was chosen; a multiple-choice question is answered
// right at the first try when the word is recalled, or else by a lucky guess.
//
// - ForgettingStudent: each word is forgotten exponentially, from a hold (the
//   days in which its recall falls to 1/e) that differs from word to word; a
//   meeting multiplies the hold by more the more of the word was forgotten (the
//   spacing effect: a word met again while still fresh gains little).
// - TracesStudent: in the manner of ACT-R's declarative memory, each meeting
//   adds a trace that fades by a power law, faster when the word was still
//   strong at that meeting; words differ in how fast their traces fade.
#pragma once

#include <cmath>
#include <limits>
#include <random>
#include <vector>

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

inline void MeetWord(ForgettingStudent& student, int word, double time) {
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

inline void MeetWord(TracesStudent& student, int word, double time) {
    const double activation = Activation(student, word, time);
    const double strength = std::isfinite(activation) ? std::exp(activation) : 0;
    TracesWord& w = student.words[static_cast<size_t>(word)];
    w.traces.push_back({time, (student.model.spacingWeight * strength + student.model.baseDecay) * w.decayFactor});
}

inline bool HasMet(const TracesStudent& student, int word) {
    return !student.words[static_cast<size_t>(word)].traces.empty();
}

}  // namespace tarvelin
