// SPDX-License-Identifier: GPL-3.0-or-later
// The program end: the word bank goes, the program files take their hidden
// names (the launcher gives them back at the next start), the screen is cleared.
#include "mainflow/program_end.h"

#include <string_view>

#include "console/console.h"
#include "console/screen_kit.h"
#include "results/results.h"
#include "results/words_to_review.h"

namespace tarvelin {
namespace {

// The program end's colours.
constexpr ColourPair kDosScreen{White, Black};

struct HiddenName {
    std::string_view working;
    std::string_view hidden;
};

// Exactly the renames the launcher reverses; the first also moves the screen
// utility out of scores.
constexpr HiddenName kHiddenNames[] = {
    {"scores\\FLA.EXE", "QV-Flash.{E}"},
    {"LEXBLD_9.EXE", "QV-RWrds.{E}"},
    {"LEXBLD10.EXE", "QV-BldBl.{E}"},
    {"Tarvelin.EXE", "QV-Exec.{E}"},
};

}  // namespace

void HideProgramFiles() {
    // A name that is missing, or a new name that exists: that rename is skipped.
    OnError([](int) { return ResumeNext(); });
    for (const HiddenName& name : kHiddenNames) RenameFile(name.working, name.hidden);
}

namespace {

// From scores: the bank deleted, the program files under their hidden names.
void ClearBankAndHideProgramFiles() {
    // No bank to delete (a second start's end, say) must not stop the end
    // halfway with the program files under their working names.
    OnError([](int) { return ResumeNext(); });
    DeleteFiles("wrd???4.bin");
    ChangeFolder("..");
    HideProgramFiles();
}

}  // namespace

void EndSession(SessionState& session) {
    SetTimerTrap(TrapState::Off);
    StoreUnstoredDrillsBeforeLeaving(session);
    // A signal from here on is late: this end is under way.
    session.leaving = true;
    ClearBankAndHideProgramFiles();
    FlushKeys();
    SetScreenMode(ScreenMode::Text, kWorkingPage, kWorkingPage);
    ResetTextWindow();
    SetColour(kDosScreen);
    ClearScreen();
    EndProgram();
}

void EndSessionBySignal(SessionState& session, int signal) {
    if (session.leaving) return;
    session.leaving = true;
    SetTimerTrap(TrapState::Off);
    // Quietly: nobody may be there to answer.
    StoreUnstoredReviews(session);
    if (StoreUnstoredDrills(session) != 0) KeepUnstoredDrillsForNextStart(session);
    ClearBankAndHideProgramFiles();
    EndBySignal(signal);
}

}  // namespace tarvelin
