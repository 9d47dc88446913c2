// SPDX-License-Identifier: GPL-3.0-or-later
// The countdown of a question: once a second the remaining seconds, the bar
// that moves left along row 23 and the tick tones; at zero the time-out takes
// over from whatever the tick interrupted.
#include <cmath>
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "drill/drill.h"
#include "drill/drill_texts.h"
#include "drill/question_parts.h"

namespace tarvelin {
namespace {

// The countdown's colours.
constexpr ColourPair kTimerLabel{BrightWhite, White};
constexpr ColourPair kBarHead{Black, Red};
constexpr ColourPair kBar{Black, White};
constexpr ColourPair kBehindBar{BrightWhite, Blue};  // the question area the bar has left
constexpr ColourPair kSecondsLeft{Black, Magenta};

constexpr int kLabelColumn = 65;  // the stop-timer label fills columns 65 to 80

void PrintStopTimerLabel() {
    SetColour(kTimerLabel);
    PrintAt(23, kLabelColumn, kStopTimerLabel);
}

void PrintBarHead(int column) {
    SetColour(kBarHead);
    PrintAt(23, column, std::string(1, kLeftPointer));
}

// The head, then as much of the label as fits to the row's end.
void PrintHeadAndLabel(int column) {
    PrintBarHead(column);
    SetColour(kTimerLabel);
    const auto room = static_cast<size_t>(80 - column);
    PrintText(room >= kStopTimerLabel.size() ? kStopTimerLabel : kStopTimerLabel.substr(kStopTimerLabel.size() - room));
}

int BarColumn(const DrillProgress& progress) {
    auto column = static_cast<int>(std::nearbyint(progress.secondsRemaining * progress.columnsPerSecond + 1));
    const auto step = static_cast<int>(std::nearbyint(progress.columnsPerSecond));
    if (step + column > 80) column -= (step + column) % 80;
    return column < 1 ? 1 : column;
}

void DrawBar(const SessionState& session, DrillProgress& progress) {
    progress.barColumn = static_cast<int16_t>(BarColumn(progress));
    const int column = progress.barColumn;
    const int gap = 64 - column;
    SetColour(kBar);
    Locate(23, column);
    if (column > 64) {
        PrintHeadAndLabel(column);
        SetColour(kKeep, Blue);
    } else if (column < 64) {
        PrintHeadAndLabel(column);
        if (progress.secondsAllowed <= 5) PrintStopTimerLabel();
        if (column > 40) PrintStopTimerLabel();
        PrintBarHead(column);
        SetColour(kBehindBar);
        PrintText(std::string(static_cast<size_t>(gap), ' '));
    }
    if (session.settings.readingSpeedWpm > 250) PrintStopTimerLabel();
}

}  // namespace

void CountdownTick(SessionState& session, DrillProgress& progress) {
    const int interruptedRow = CursorRow();
    const int interruptedColumn = CursorColumn();
    SetKeyTrap(kSoundKeySlot, TrapState::On);
    SetTimerTrap(TrapState::Off);
    progress.secondsElapsed += 1;
    progress.secondsRemaining = static_cast<int16_t>(progress.secondsAllowed - progress.secondsElapsed);
    const bool timeLeft = progress.secondsElapsed < progress.secondsAllowed;
    {
        // The seconds, the bar and the cursor back in place make one frame,
        // before the tick tones (the second of which waits for the first).
        ScreenChangesTogether oneFrame;
        SetColour(kSecondsLeft);
        SetTextWindow(4, 23);
        Locate(4, 2);
        PrintWithTemplate("###", {static_cast<int>(progress.secondsRemaining)});
        DrawBar(session, progress);
        // The interrupted work goes on where it left its cursor.
        if (timeLeft && interruptedRow >= 4 && interruptedRow <= 23 && interruptedColumn >= 1 &&
            interruptedColumn <= 80) {
            Locate(interruptedRow, interruptedColumn);
        }
    }
    Tone(100, session.tickLengths[0]);
    Tone(300, session.tickLengths[1]);

    if (timeLeft) {
        SetTimerTrap(TrapState::On);
        return;
    }
    throw drill::CountdownExpired{};
}

namespace drill {

void StartCountdown(SessionState& session, DrillProgress& progress) {
    OnTimer(1, [&session, &progress] { CountdownTick(session, progress); });
    // From now on: a tick held over from an earlier countdown is dropped.
    SetTimerTrap(TrapState::Off);
    SetTimerTrap(TrapState::On);
}

}  // namespace drill
}  // namespace tarvelin
