// SPDX-License-Identifier: GPL-3.0-or-later
// A simulated student for the learning benchmark, whose memory follows a model
// other than the one Tarvelin schedules by: every meeting with a word adds a
// trace that fades by a power law, and the trace of a word met while it was
// still strong fades faster (the spacing effect, in the manner of ACT-R's
// declarative memory). Words differ in how fast their traces fade. A
// multiple-choice question is answered right at the first try when the word is
// recalled, or else by a lucky guess among the choices.
#pragma once

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace tarvelin {

struct StudentModel {
    double baseDecay = 0.35;      // a trace's decay on a word met for the first time
    double decaySpread = 0.35;    // the spread of the words' decays (of its logarithm)
    double spacingWeight = 0.25;  // how much a strong memory speeds its new trace's decay
    double threshold = -0.3;      // the activation recalled half the time
    double noise = 0.35;          // the width of the step from forgotten to recalled
    double shortestAge = 0.001;   // days: a trace is never younger than this (a minute and a half)
};

struct Trace {
    double time;  // days
    double decay;
};

struct StudentWord {
    double decayFactor = 1;  // this word's decays against the base
    std::vector<Trace> traces;
};

struct SimulatedStudent {
    StudentModel model;
    std::vector<StudentWord> words;
};

inline SimulatedStudent MakeStudent(const StudentModel& model, int words, std::mt19937_64& random) {
    SimulatedStudent student{model, std::vector<StudentWord>(static_cast<size_t>(words))};
    std::normal_distribution<double> spread(0, model.decaySpread);
    for (StudentWord& word : student.words) word.decayFactor = std::exp(spread(random));
    return student;
}

inline double Activation(const SimulatedStudent& student, int word, double time) {
    double sum = 0;
    for (const Trace& trace : student.words[static_cast<size_t>(word)].traces) {
        if (trace.time < time) sum += std::pow(std::max(time - trace.time, student.model.shortestAge), -trace.decay);
    }
    return sum > 0 ? std::log(sum) : -std::numeric_limits<double>::infinity();
}

// The probability that the word is recalled at `time` (days).
inline double RecallProbability(const SimulatedStudent& student, int word, double time) {
    const double activation = Activation(student, word, time);
    return 1 / (1 + std::exp((student.model.threshold - activation) / student.model.noise));
}

// The word met at `time`: its right answer seen, whatever was chosen.
inline void MeetWord(SimulatedStudent& student, int word, double time) {
    const double activation = Activation(student, word, time);
    const double strength = std::isfinite(activation) ? std::exp(activation) : 0;
    StudentWord& w = student.words[static_cast<size_t>(word)];
    w.traces.push_back({time, (student.model.spacingWeight * strength + student.model.baseDecay) * w.decayFactor});
}

}  // namespace tarvelin
