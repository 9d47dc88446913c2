// SPDX-License-Identifier: GPL-3.0-or-later
// The perfect score of a drill and the running score of the drill in progress.
#include <cmath>
#include <cstdint>

#include "drill/drill.h"
#include "mainflow/whole_ratio.h"

namespace tarvelin {
namespace {

// Points scale with the reading speed (wpm / 100), but never below one point a choice.
int16_t ScaledBySpeed(int64_t points, const DrillSettings& settings) {
    const int64_t wpm = settings.readingSpeedWpm;
    return static_cast<int16_t>(wpm < 100 ? points : RoundedHalfEven(points * wpm, 100));
}

}  // namespace

void ComputePerfectScore(SessionState& session) {
    const DrillSettings& settings = session.settings;
    const auto points = static_cast<int16_t>(settings.choices * settings.words);
    session.perfectScore = static_cast<int32_t>(std::nearbyint(points * settings.readingSpeedWpm / 100.0));
}

void UpdateScore(const SessionState& session, DrillProgress& progress, int16_t penalty) {
    const DrillSettings& settings = session.settings;
    progress.credited = static_cast<int16_t>(settings.choices * progress.questionNumber);
    progress.penalties = static_cast<int16_t>(progress.penalties + penalty);
    // A wrong try or a time-out: the word goes on the user's list to review.
    if (penalty > 0) progress.questionMissed = true;
    // Penalties beyond the credit so far are forgiven for good.
    if (progress.credited < progress.penalties) progress.penalties = progress.credited;
    progress.score = ScaledBySpeed(progress.credited - progress.penalties, settings);
}

}  // namespace tarvelin
