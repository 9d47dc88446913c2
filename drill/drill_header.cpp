// SPDX-License-Identifier: GPL-3.0-or-later
// The drill header (rows 1 to 3, 24 and 25): who is drilled, with which
// settings and for what perfect score; and the plain frame of a drill begun with c.
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "drill/drill.h"
#include "drill/question_parts.h"

namespace tarvelin {
namespace {

void DrawKeyBar() {
    Locate(25, 1);
    SetColour(LightBlue, White);
    PrintText("Hit <Line Number> Or");
    SetColour(Black, White);
    PrintText(std::string(" [") + kUpArrow + kDownArrow + "]");
    SetColour(LightBlue, White);
    PrintText(" To Hi-light Then <Enter> or ");
    SetColour(Black, White);
    PrintText(std::string("[") + kLeftArrow + " " + kRightArrow + "] ");
    SetColour(Grey, White);
    PrintText(std::string(1, kLightVertical) + " ");
    SetColour(Green, White);
    PrintText("<F1=Redo>");
    SetColour(Red, White);
    PrintText(" <q=Quit>");
}

void DrawBottomLine() {
    SetColour(Black, Cyan);
    PrintAt(24, 1, std::string(80, kTeeUp));
}

// Beside the seconds while they are stretched: by how much ("1.5 x", "2 x").
void ShowExtendedTime(int percent) {
    if (percent == kStandardTimePercent) return;
    std::string factor = std::to_string(percent / 100);
    if (percent % 100 != 0) factor += "." + std::to_string(percent % 100 / 10);
    SetColour(Yellow, Green);
    PrintAt(3, 22, " " + factor + " x ");
}

}  // namespace

void DrawDrillHeader(const SessionState& session, const DrillProgress& progress) {
    SetScreenMode(ScreenMode::Text, 0, 0);
    ResetTextWindow();
    DrawKeyBar();
    DrawBottomLine();

    SetColour(Red, White);
    const std::string blankRow(80, ' ');
    PrintAt(1, 1, blankRow);
    if (progress.questionNumber <= 1) PrintAt(2, 1, blankRow);
    PrintAt(3, 1, blankRow);

    Locate(1, 35);
    PrintText(" Testing");
    PrintWithTemplate(" ### Words With ", {static_cast<int>(session.settings.words)});
    PrintText(ChoicesAsWord(session.settings.choices));
    PrintText(" Choices Each");

    PrintAt(2, 2, "<s> Toggles Sound Off/On");
    SetColour(Red);
    PrintAt(2, 2, "<s>");
    SetColour(LightRed);
    Locate(2, 35);
    PrintWithTemplate(" Reading Speed Is ###", {static_cast<int>(session.settings.readingSpeedWpm)});
    PrintText(" Words Per Minute");

    PrintAt(3, 1, std::string(34, ' '));
    SetColour(BrightWhite, Green);
    PrintAt(3, 5, " Seconds Allowed ");
    ShowExtendedTime(session.extendedTimePercent);

    SetColour(Red, BrightWhite);
    PrintAt(1, 4, session.userName);
    Locate(3, 35);
    PrintWithTemplate(" A Perfect Score Is #,### Points", {static_cast<long>(session.perfectScore)});

    SetColour(Red, White);
    for (int row = 1; row <= 3; ++row) PrintAt(row, 32, std::string(1, kDoubleVertical));

    SetScreenMode(ScreenMode::Text, 0);
    SetTextWindow(4, 23);
    SetColour(kKeep, Blue);
    ClearTextWindow();
}

void DrawDrillFrame() {
    ResetTextWindow();
    SetColour(LightBlue);
    const std::string blocks(80, kFullBlock);
    PrintAt(1, 1, blocks);
    PrintAt(2, 1, blocks);
    SetColour(White, Blue);
    PrintAt(2, 2, "<s> Toggles Sound Off/On");
    PrintAt(3, 5, " Seconds Allowed ");
    SetColour(LightBlue, Blue);
    PrintAt(25, 1, blocks);
    DrawBottomLine();
    SetColour(Red, White);
    SetTextWindow(2, 23);
}

}  // namespace tarvelin
