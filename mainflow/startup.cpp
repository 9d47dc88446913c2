// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: into scores (looked for here and in every folder above), the text
// screen, and the introduction.
#include "mainflow/startup.h"

#include "console/console.h"
#include "console/folder_lock.h"
#include "mainflow/program_end.h"
#include "mainflow/program_texts.h"
#include "users/users.h"
#include "wordbank/failure_screen.h"

namespace tarvelin {
namespace {

// The start-up's colours.
constexpr ColourPair kDosScreen{White, Black};

void ExplainMissingScoresFolder() {
    SetScreenMode(ScreenMode::Text, 0, 0);
    SetColour(kDosScreen);
    ClearScreen();
    Locate(10, 10);
    PrintLine("Tarvelin found no folder \"scores\" here or in any folder above.");
    Locate(11, 10);
    PrintLine("Start Tarvelin with qvq.exe in its program folder.");
}

// The lock of the run that started this program, or its own when started by
// hand; the program folder is the one above scores.
void EndIfAnotherRunHoldsProgramFolder() {
    if (ClaimProgramFolder("..")) return;
    RefuseFolderInUse();
}

}  // namespace

// From scores itself, or from any folder below the program folder, the search
// ends in scores.
void ChangeIntoScoresFolder() {
    int failure = 0;
    OnError([&failure](int number) {
        failure = number;
        return ResumeNext();
    });
    for (;;) {
        failure = 0;
        ChangeFolder("scores");
        if (failure == 0) break;
        failure = 0;
        ChangeFolder("..");
        if (failure != 0) {
            // Nothing above the root to search: say so, and end naming the error.
            OnError(nullptr);
            ExplainMissingScoresFolder();
            RaiseError(failure);
        }
    }
    OnError(nullptr);
}

void StartUp(SessionState& session) {
    SetTextWidth(80);
    // Finding scores changes nothing in the folder, and finds the program folder
    // when started by hand from scores or below.
    ChangeIntoScoresFolder();
    EndIfAnotherRunHoldsProgramFolder();
    // From here the folder is this run's own to tidy, whatever ends it.
    OnEndingSignal([&session](int signal) { EndSessionBySignal(session, signal); });
    SetScreenMode(ScreenMode::Text, 0, 0);
    SetCursor(CursorVisibility::Visible, 7, 0);
    DrawTitleBackdrop();
    ShowIntroduction(kTitleLine, kNoticeLine);
}

}  // namespace tarvelin
