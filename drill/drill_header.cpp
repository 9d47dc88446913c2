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
    SetColour(9, 7);
    PrintText("Hit <Line Number> Or");
    SetColour(0, 7);
    PrintText(std::string(" [") + kUpArrow + kDownArrow + "]");
    SetColour(9, 7);
    PrintText(" To Hi-light Then <Enter> or ");
    SetColour(0, 7);
    PrintText(std::string("[") + kLeftArrow + " " + kRightArrow + "] ");
    SetColour(8, 7);
    PrintText(std::string(1, kLightVertical) + " ");
    SetColour(2, 7);
    PrintText("<F1=Redo>");
    SetColour(4, 7);
    PrintText(" <q=Quit>");
}

void DrawBottomLine() {
    SetColour(0, 3);
    PrintAt(24, 1, std::string(80, kTeeUp));
}

// Beside the seconds while they are stretched: by how much ("1.5 x", "2 x").
void ShowExtendedTime(int percent) {
    if (percent == kStandardTimePercent) return;
    std::string factor = std::to_string(percent / 100);
    if (percent % 100 != 0) factor += "." + std::to_string(percent % 100 / 10);
    SetColour(14, 2);
    PrintAt(3, 22, " " + factor + " x ");
}

}  // namespace

void DrawDrillHeader(const SessionState& session, const DrillProgress& progress) {
    SetScreenMode(ScreenMode::Text, 0, 0);
    ResetTextWindow();
    DrawKeyBar();
    DrawBottomLine();

    SetColour(4, 7);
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
    SetColour(4);
    PrintAt(2, 2, "<s>");
    SetColour(12);
    Locate(2, 35);
    PrintWithTemplate(" Reading Speed Is ###", {static_cast<int>(session.settings.readingSpeedWpm)});
    PrintText(" Words Per Minute");

    PrintAt(3, 1, std::string(34, ' '));
    SetColour(15, 2);
    PrintAt(3, 5, " Seconds Allowed ");
    ShowExtendedTime(session.extendedTimePercent);

    SetColour(4, 15);
    PrintAt(1, 4, session.userName);
    Locate(3, 35);
    PrintWithTemplate(" A Perfect Score Is #,### Points", {static_cast<long>(session.perfectScore)});

    SetColour(4, 7);
    for (int row = 1; row <= 3; ++row) PrintAt(row, 32, std::string(1, kDoubleVertical));

    SetScreenMode(ScreenMode::Text, 0);
    SetTextWindow(4, 23);
    SetColour(kKeep, 1);
    ClearTextWindow();
}

void DrawDrillFrame() {
    ResetTextWindow();
    SetColour(9);
    const std::string blocks(80, kFullBlock);
    PrintAt(1, 1, blocks);
    PrintAt(2, 1, blocks);
    SetColour(7, 1);
    PrintAt(2, 2, "<s> Toggles Sound Off/On");
    PrintAt(3, 5, " Seconds Allowed ");
    SetColour(9, 1);
    PrintAt(25, 1, blocks);
    DrawBottomLine();
    SetColour(4, 7);
    SetTextWindow(2, 23);
}

}  // namespace tarvelin
