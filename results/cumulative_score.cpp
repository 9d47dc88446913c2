// SPDX-License-Identifier: GPL-3.0-or-later
// The cumulative score line on row 3 of the question screen: the points so far
// and their share of the points possible so far, coloured by the ratio scale.
#include <cstdint>

#include "console/console.h"
#include "console/screen_kit.h"
#include "mainflow/whole_ratio.h"
#include "results/results.h"

namespace tarvelin {

// The running score's colours.
constexpr ColourPair kScoreLine{LightRed, White};

// Expects a whole percentage: 69 gives colour 0, 85 gives 6, and 100 alone keeps the starting 14.
// Outside 0 to 100 the colour in force stays.
void ColourForRatio(int percentage) {
    if (percentage < 0 || percentage > 100) return;
    int foreground = 14;
    if (percentage < 70) {
        foreground = 0;
    } else if (percentage < 80) {
        foreground = 1;
    } else if (percentage < 90) {
        foreground = 6;
    } else if (percentage < 100) {
        foreground = 15;
    }
    SetColour(foreground, White);
}

void ShowCumulativeScore(SessionState& session, DrillProgress& progress, int points,
                         const std::string& continuePrompt) {
    const int words = session.settings.words;
    const int speed = session.settings.readingSpeedWpm;
    // Rounded per question: a perfect score of 100 over 8 words is 12.5 each, and the half goes to
    // the even 12.
    progress.pointsPerQuestion = words <= 0 ? 0 : static_cast<int32_t>(RoundedHalfEven(session.perfectScore, words));
    SetColour(kScoreLine);
    if (progress.questionNumber > 1 && speed >= 1) {
        int32_t possible = progress.questionNumber * progress.pointsPerQuestion;
        // Keeps the divisor above zero, as RoundedHalfEven requires.
        if (possible < 1) possible = 1;
        int64_t ratio = RoundedHalfEven(int64_t{points} * 100, possible);
        // Rounded shares can add up to less than the perfect score. In the case of 8 words at 12,
        // the possible total is 96, and 100 points would show as 104%.
        if (ratio > 100) ratio = 100;
        session.scoreRatio = static_cast<int16_t>(ratio);
        // The previous call left the window on rows 4 to 23, so it is lifted before writing on row
        // 3.
        ResetTextWindow();
        SetColour(kScoreLine);
        Locate(3, 33);
        PrintWithTemplate("##,### Pts  = ", {points});
        ColourForRatio(session.scoreRatio);
        Locate(3, 47);
        PrintWithTemplate(" ###% of Cumulative Possible Pts ", {static_cast<int>(session.scoreRatio)});
    } else if (progress.questionNumber <= 1 && speed > 0) {
        ResetTextWindow();
        Locate(3, 36);
        PrintText("  Cumulative Score Displays Next  ");
    }
    SetColour(LightRed);
    PrintCentred(23, continuePrompt);
    BlinkEnterWord(20);
    SetColour(LightRed);
    SetTextWindow(4, 23);
}

}  // namespace tarvelin
