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

// The drill header's colours.
constexpr ColourPair kKeyBarWords{LightBlue, White};
constexpr ColourPair kKeyBarKeys{Black, White};
constexpr ColourPair kKeyBarDivider{Grey, White};
constexpr ColourPair kRedoKey{Green, White};
constexpr ColourPair kHeader{Red, White};  // the header rows and the quit key
constexpr ColourPair kBottomEdge{Black, Cyan};
constexpr ColourPair kExtendedTime{Yellow, Green};  // " 1.5 x " beside the seconds allowed
constexpr ColourPair kSecondsLabel{BrightWhite, Green};
constexpr ColourPair kUserName{Red, BrightWhite};
constexpr ColourPair kFrameLabels{White, Blue};  // before the header is drawn
constexpr ColourPair kFrameFooter{LightBlue, Blue};

// Each piece continues where the one before stopped, and together they fill row 25 exactly: 20 + 5
// + 29 + 6 + 2 + 9 + 9 = 80 columns. A longer wording in one piece must be made up for in another.
void DrawKeyBar() {
    Locate(25, 1);
    SetColour(kKeyBarWords);
    PrintText("Hit <Line Number> Or");
    SetColour(kKeyBarKeys);
    PrintText(std::string(" [") + kUpArrow + kDownArrow + "]");
    SetColour(kKeyBarWords);
    PrintText(" To Hi-light Then <Enter> or ");
    SetColour(kKeyBarKeys);
    PrintText(std::string("[") + kLeftArrow + " " + kRightArrow + "] ");
    SetColour(kKeyBarDivider);
    PrintText(std::string(1, kLightVertical) + " ");
    SetColour(kRedoKey);
    PrintText("<F1=Redo>");
    SetColour(kHeader);
    PrintText(" <q=Quit>");
}

void DrawBottomLine() {
    SetColour(kBottomEdge);
    PrintAt(24, 1, std::string(80, kTeeUp));
}

// Beside the seconds while they are stretched: by how much ("1.5 x", "2 x").
void ShowExtendedTime(int percent) {
    if (percent == kStandardTimePercent) return;
    // Whole part first, then at most one decimal, cut and not rounded: 150 gives "1.5", 200 gives
    // "2" and 125 gives "1.2".
    std::string factor = std::to_string(percent / 100);
    if (percent % 100 != 0) factor += "." + std::to_string(percent % 100 / 10);
    SetColour(kExtendedTime);
    // The 17 characters of " Seconds Allowed " from column 5 end at column 21, so the factor joins
    // on directly. " 1.5 x " then reaches column 28, clear of the divider at column 32.
    PrintAt(3, 22, " " + factor + " x ");
}

}  // namespace

// Draws everything outside the question area with the window lifted, then leaves the window at
// rows 4 to 23, cleared to blue, for the question.
void DrawDrillHeader(const SessionState& session, const DrillProgress& progress) {
    SetScreenMode(ScreenMode::Text, 0, 0);
    ResetTextWindow();
    DrawKeyBar();
    DrawBottomLine();

    SetColour(kHeader);
    const std::string blankRow(80, ' ');
    PrintAt(1, 1, blankRow);
    // After the first question row 2 is not blanked, only written over where the texts below fall.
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
    SetColour(kSecondsLabel);
    PrintAt(3, 5, " Seconds Allowed ");
    ShowExtendedTime(session.extendedTimePercent);

    SetColour(kUserName);
    PrintAt(1, 4, session.userName);
    Locate(3, 35);
    PrintWithTemplate(" A Perfect Score Is #,### Points", {static_cast<long>(session.perfectScore)});

    SetColour(kHeader);
    // The dividers come last because the blanks written to row 3 above run to column 34 and would
    // wipe out the one at column 32.
    for (int row = 1; row <= 3; ++row) PrintAt(row, 32, std::string(1, kDoubleVertical));

    SetScreenMode(ScreenMode::Text, 0);
    // With the window set first, the clearing stops at rows 4 to 23 and spares the header, the
    // bottom line and the key bar.
    SetTextWindow(4, 23);
    SetColour(kKeep, Blue);
    ClearTextWindow();
}

// Needs no session or progress, so it shows only fixed labels. Unlike DrawDrillHeader it leaves
// the window starting at row 2 and the header colours in force for whatever is printed next.
void DrawDrillFrame() {
    ResetTextWindow();
    SetColour(LightBlue);
    // Full blocks show only their foreground colour, which makes rows 1, 2 and 25 solid bars
    // whatever the background is.
    const std::string blocks(80, kFullBlock);
    PrintAt(1, 1, blocks);
    PrintAt(2, 1, blocks);
    SetColour(kFrameLabels);
    PrintAt(2, 2, "<s> Toggles Sound Off/On");
    PrintAt(3, 5, " Seconds Allowed ");
    SetColour(kFrameFooter);
    PrintAt(25, 1, blocks);
    DrawBottomLine();
    SetColour(kHeader);
    SetTextWindow(2, 23);
}

}  // namespace tarvelin
