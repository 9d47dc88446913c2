// SPDX-License-Identifier: GPL-3.0-or-later
// The memory model of a word: FSRS-6 with its 21 published default parameters,
// for the two grades a drill gives. Pure arithmetic, no files.
#pragma once

#include <array>

namespace tarvelin {

enum class Grade {
    Again = 1,  // a wrong try or a time-out
    Good = 3,   // right at the first try
};

using FsrsParameters = std::array<double, 21>;

inline constexpr FsrsParameters kFsrsDefaults = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                                 0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                                 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

// The recall a word is due at: stability is the number of days until it.
inline constexpr double kDesiredRetention = 0.9;

struct MemoryState {
    double stability = 0;   // days until the predicted recall falls to 90 %
    double difficulty = 0;  // 1 (easy) to 10 (hard)
};

// The state after a word's first review.
MemoryState FirstMemoryState(Grade grade, const FsrsParameters& w = kFsrsDefaults);
// The state after a later review, `elapsedDays` after the one before (0: the same
// day; a negative count is taken as 0).
MemoryState NextMemoryState(const MemoryState& state, double elapsedDays, Grade grade,
                            const FsrsParameters& w = kFsrsDefaults);
// The probability of recall `elapsedDays` after the last review (1 at 0 days,
// 0.9 at `stability` days).
double PredictedRecall(const MemoryState& state, double elapsedDays, const FsrsParameters& w = kFsrsDefaults);

}  // namespace tarvelin
