// SPDX-License-Identifier: GPL-3.0-or-later
// The announcement of a new drill: who, at what speed, for how many words and
// choices, and the perfect score to aim at.
#include <array>
#include <string>

#include "console/console.h"
#include "console/screen_kit.h"
#include "mainflow/drill_screens.h"
#include "mainflow/program_texts.h"

namespace tarvelin {
namespace {

// A number as PRINT shows it here: with one leading blank.
std::string WithLeadingBlank(long number) { return " " + std::to_string(number); }

}  // namespace

void ShowAnnouncement(const SessionState& session) {
    const DrillSettings& settings = session.settings;
    SetColour(LightBlue);
    const std::string blanks(55, ' ');
    for (int row = 7; row <= 18; ++row) {
        Locate(row, 14);
        PrintText(blanks);
    }
    const std::array<std::string, 7> lines = {
        "Attention: " + session.userName,
        "At the Reading Speed",
        "of" + WithLeadingBlank(settings.readingSpeedWpm) + " Words Per Minute,",
        "a Perfect Score",
        "for" + WithLeadingBlank(settings.words) + " Words",
        "with " + ChoicesAsWord(settings.choices) + " Definition Choices",
        "is" + WithLeadingBlank(session.perfectScore) + " Points.",
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        SetColour(i % 2 == 0 ? Yellow : LightRed);
        PrintCentred(10 + static_cast<int>(i), lines[i]);
    }
    if (settings.words == 1) {
        SetColour(Yellow);
        PrintCentred(14, "for" + WithLeadingBlank(settings.words) + " Word ");
    }
    WaitForEnter();
    SetColour(BrightWhite);
    SetCursor(CursorVisibility::Visible);
    ShowPreparedScreen("FLA L");
    PlayThreeNoteSignal(session);
}

}  // namespace tarvelin
