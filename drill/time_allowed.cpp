// SPDX-License-Identifier: GPL-3.0-or-later
// The time allowed for a question: one word counted per six characters of the
// meanings shown, read at the user's speed; half as much again for a repeated
// word; stretched by the user's extended time; never more than a minute;
// unlimited below two words per minute.
#include <cstdint>

#include "console/console.h"
#include "console/screen_kit.h"
#include "drill/question_parts.h"
#include "drill/table_guard.h"
#include "mainflow/whole_ratio.h"

namespace tarvelin::drill {
namespace {

// The time allowed's colours.
constexpr ColourPair kRemainingLabel{BrightWhite, Red};
constexpr ColourPair kSecondsLeft{Black, Magenta};
constexpr ColourPair kQuestionArea{BrightWhite, Blue};
constexpr ColourPair kTimeNotice{LightRed, White};  // unlimited, or the one full minute

constexpr int kMostSeconds = 60;

void ShowSecondsAllowed(int seconds) {
    SetColour(kRemainingLabel);
    PrintAt(4, 5, " Remaining ");
    SetColour(kSecondsLeft);
    SetTextWindow(3, 22);
    Locate(3, 2);
    PrintWithTemplate("###", {seconds});
    Locate(4, 2);
    PrintWithTemplate("###", {seconds});
    SetColour(kQuestionArea);
    SetTextWindow(4, 23);
}

}  // namespace

void ShowTimeAllowed(SessionState& session, DrillProgress& progress) {
    const int64_t textLength =
        InTable(progress.textLengths.size(), progress.questionNumber)
            ? static_cast<int64_t>(progress.textLengths[static_cast<size_t>(progress.questionNumber)])
            : 0;
    const int64_t wpm = session.settings.readingSpeedWpm;
    if (!(wpm * 50 > 60)) {  // words per second (wpm / 60) not above 0.02
        progress.secondsAllowed = kUnlimitedSeconds;
        SetColour(kTimeNotice);
        PrintCentred(9, "  Unlimited Time is Allowed For Your Response  ");
        return;
    }
    // Words to read (a word a six characters) over words per second: 10 x characters / wpm.
    int64_t seconds = RoundedHalfEven(10 * textLength, wpm);
    if (progress.repeatFlag == 4) seconds = RoundedHalfEven(seconds * 3, 2);
    if (session.extendedTimePercent != kStandardTimePercent) {
        seconds = RoundedHalfEven(seconds * session.extendedTimePercent, 100);
    }
    SetTextWindow(2, 23);
    if (seconds >= kMostSeconds) {
        seconds = kMostSeconds;
        SetColour(kTimeNotice);
        PrintCentred(9, "  The Maximum Time Of One Full Minute Is Allowed  ");
    }
    progress.secondsAllowed = static_cast<int16_t>(seconds);
    ShowSecondsAllowed(progress.secondsAllowed);
    // An empty question is shown with 0 seconds but still gets one to count down.
    if (progress.secondsAllowed <= 0) progress.secondsAllowed = 1;
    progress.columnsPerSecond = 80.0 / progress.secondsAllowed;
    // Read aloud, the countdown waits for the end of the reading.
    if (!ReadsAloud(session)) StartCountdown(session, progress);
}

}  // namespace tarvelin::drill
