// SPDX-License-Identifier: GPL-3.0-or-later
// The key reader of the set-up screens. Typed characters share the codes of the
// function keys (";" is F1, "D" is F10, "H" and "P" the arrows), as on a PC.
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/key_press.h"
#include "console/screen_kit.h"
#include "results/results.h"
#include "results/words_to_review.h"
#include "users/setup_screens.h"
#include "users/users.h"

namespace tarvelin {
namespace {

// The set-up keys' colours.
constexpr ColourPair kScrollText{Blue, White};
constexpr ColourPair kBanner{Yellow, Red};
constexpr ColourPair kEnterWord{Green + kBlink, Red};  // "Enter" as the set-up moves on

// F1: after a failed restart of the program, try once more from its file.
void StartOver(SessionState& session) {
    if (session.programRestartFailed) {
        // Still here afterwards: it did not start, and the user list follows.
        InProgramFolder([] { RunProgram("tarvelin.exe"); });
    }
    session.nextStep = NextStep::StartOver;
}

// Help or documentation over the set-up screen, which comes back as it was.
void ShowOverScreen(const std::function<void()>& show) {
    {
        TrapScope escOff({{kEscKeySlot, TrapState::Off}});
        SaveScreen();
        show();
        RestoreScreen();
    }
    FlushKeys();
}

void ShowPastScores(SessionState& session, const std::function<void()>& endSession) {
    CloseAllFiles();
    if (session.userName.empty()) return;
    session.skipAnotherDrillPrompt = true;
    {
        TrapScope escOff({{kEscKeySlot, TrapState::Off}});
        SaveScreen();
        // Reading the history copies its last record into the session: the values
        // chosen so far and the name on the banner stay the set-up's own.
        const DrillSettings chosen = session.settings;
        const std::string userName = session.userName;
        ShowTrendChart(session, session.historyFileName, true, endSession);
        session.settings = chosen;
        session.userName = userName;
        PassOverFailures();
        RestoreScreen();
    }
    FlushKeys();
    session.setupRedrawPending = true;
}

// The words to review over the set-up screen; R there makes the coming drill a review drill.
void ShowReviewOverScreen(SessionState& session) {
    {
        TrapScope escOff({{kEscKeySlot, TrapState::Off}});
        SaveScreen();
        if (ShowWordsToReview(session) == ReviewChoice::ReviewDrill) session.reviewDrillNext = true;
        PassOverFailures();
        RestoreScreen();
    }
    FlushKeys();
    ShowSetupAdditions(session);
}

}  // namespace

std::string SetupBanner(const std::string& userName) {
    return std::string(1, kRightPointer) + " Setting Up A New Drill For " + userName + " " + kLeftPointer;
}

void PassOverFailures() {
    OnError([](int) { return ResumeNext(); });
}

KeyPress AwaitSetupKey() {
    Locate(25, 1);
    SetColour(kScrollText);
    return WaitForKey();
}

std::optional<KeyPress> TakeSetupKey(SessionState& session, KeyPress key, const std::function<void()>& endSession) {
    SetColour(kBanner);
    PrintCentred(3, SetupBanner(session.userName));
    if (!key.IsExtended()) Tone(800, 0.5);
    FlushKeys();
    // Only the keys themselves: the characters of their codes act as before.
    if (key == Keys::F2) {
        StepExtendedTime(session);
        return std::nullopt;
    }
    if (key == Keys::F8) {
        ToggleScreenReaderSetting(session);
        return std::nullopt;
    }
    if (key == Keys::F9) {
        StepSpeechSetting(session);
        return std::nullopt;
    }
    if (key == Keys::F6) {
        StepWordList(session);
        return std::nullopt;
    }
    if (key == Keys::F4) {
        ShowReviewOverScreen(session);
        return std::nullopt;
    }
    switch (SharedKeyCode(key)) {
        case Keys::F1.Code(): StartOver(session); return std::nullopt;
        case Keys::F3.Code(): ShowOverScreen([&session] { ShowHelp(session); }); return std::nullopt;
        case Keys::ShiftF3.Code(): ShowOverScreen([] { ShowDocumentation(); }); return std::nullopt;
        case Keys::Tab.Code():
        case Keys::ShiftTab.Code():
            session.nextStep = NextStep::StartOver;
            ClearScreen();
            PrintCentred(10, "Check The User Name And Reset The Drill Parameters");
            PrintCentred(12, "Hit A <Key> To Continue . . . . ");
            SleepSeconds(5);
            return std::nullopt;
        case Keys::F5.Code(): session.nextStep = NextStep::StartOver; return std::nullopt;
        case Keys::F7.Code(): endSession(); return std::nullopt;
        case Keys::F10.Code(): ShowPastScores(session, endSession); return std::nullopt;
        case Keys::Up.Code(): return Keys::Up;
        case Keys::Down.Code(): return Keys::Down;
        case Keys::Enter.Code():
            SetColour(kEnterWord);
            Locate(12, 35);
            PrintText("Enter");
            SetColour(kBanner);
            Locate(12, 42);
            PrintText("To Continue..");
            return Keys::Enter;
        default: return std::nullopt;
    }
}

}  // namespace tarvelin
