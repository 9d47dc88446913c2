// SPDX-License-Identifier: GPL-3.0-or-later
// The Esc, S and F9 key handlers. Each runs at a safe point between two steps
// of whatever screen is up, and returns to it.
#include "mainflow/event_keys.h"

#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/machine/scan_codes.h"
#include "console/screen_kit.h"
#include "mainflow/program_end.h"
#include "wordbank/respelling.h"

namespace tarvelin {
namespace {

// The event keys' colours.
constexpr ColourPair kQuestionLine{BrightWhite, Red};  // "Return to DOS ?" and its answer
constexpr ColourPair kQuestionArea{BrightWhite, Blue};
constexpr ColourPair kSoundNotice{LightRed, White};  // the sound key's label and notices
constexpr ColourPair kSoundKey{Red, White};

void AskReturnToDos() {
    SetColour(kQuestionLine);
    PrintCentred(23, std::string(1, kRightPointer) + "      Return to DOS ?  (Y/N)      " + kLeftPointer);
    SetColour(BrightWhite + kBlink);
    PrintAt(23, 48, "Y/N");
    SetColour(kQuestionArea);
}

void OnEscKey(SessionState& session) {
    // A failure here is fatal until a later step installs its own handler.
    OnError(nullptr);
    SetKeyTrap(kSoundKeySlot, TrapState::Stopped);
    // N resumes the countdown if it was running when Esc came. The seconds
    // remaining cannot tell: none are counted in a question's first second.
    const bool countdownWasRunning = TimerTrapState() == TrapState::On;
    SetTimerTrap(TrapState::Off);
    // Further Esc presses wait while this one is handled: its slot stays
    // stopped until the handler returns.
    for (;;) {
        AskReturnToDos();
        if (ScreenReaderMode()) FocusOnText("Y/N");
        const KeyPress key = WaitForKey();
        if (key.IsLetter('y')) EndSession(session);
        if (key.IsLetter('n')) break;
    }
    SetColour(kQuestionLine);
    PrintCentred(23, std::string(1, kRightPointer) + "  Please Continue The Drill . . . " + kLeftPointer);
    SetColour(kQuestionArea);
    if (countdownWasRunning) SetTimerTrap(TrapState::On);
}

void OnSoundKey(SessionState& session, DrillProgress& progress) {
    OnError(nullptr);
    const bool countdownWasRunning = TimerTrapState() == TrapState::On;
    SetTimerTrap(TrapState::Off);
    ToggleSound(session);
    SetKeyTrap(kSoundKeySlot, TrapState::Off);
    SetTextWindow(4, 23);
    // The countdown goes on only where it ran: never at the start prompt.
    if (!progress.startPromptActive && countdownWasRunning) SetTimerTrap(TrapState::On);
}

// F9 during a question: its test word spoken, with the stress the bank gives.
// Without a speech engine it says so, once a run, where the time notice goes.
void OnSpeakKey(SessionState& session, const DrillProgress& progress) {
    if (session.soundOff) return;
    if (SpeechMissing()) {
        if (!TakeSpeechNotice(session)) return;
        const int row = CursorRow();
        const int column = CursorColumn();
        SetColour(kSoundNotice);
        PrintCentred(9, "  Speech Is Not Installed (libespeak-ng1)  ");
        SetColour(kQuestionArea);
        Locate(row, column);
        return;
    }
    const auto question = static_cast<size_t>(progress.questionNumber);
    if (question >= 1 && question < progress.headwords.size()) Speak(SpokenHeadword(progress.headwords[question]));
}

}  // namespace

void ToggleSound(SessionState& session) {
    ResetTextWindow();
    if (!session.soundOff) {
        session.soundOff = true;
        StopSpeaking();
        SetColour(kSoundNotice);
        PrintAt(2, 2, "<s>");
        PrintAt(2, 19, " Off   ");
        session.tickLengths = {0, 0};
    } else {
        session.soundOff = false;
        SetColour(kSoundKey);
        PrintAt(2, 2, "<s>");
        SetColour(kSoundNotice);
        PrintAt(2, 19, " On    ");
        session.tickLengths = kSoundOnTickLengths;
    }
    SetColour(kQuestionArea);
    PrintText(" ");
}

void InstallEventKeyHandlers(SessionState& session, DrillProgress& progress) {
    OnKeyTrap(kEscKeySlot, [&session] { OnEscKey(session); });
    OnKeyTrap(kSoundKeySlot, [&session, &progress] { OnSoundKey(session, progress); });
    OnKeyTrap(kSpeakKeySlot, [&session, &progress] { OnSpeakKey(session, progress); });
    DefineTrapKey(kSpeakKeySlot, 0, kScanF9);
}

void DefineEscKey() { DefineTrapKey(kEscKeySlot, 0, kScanEsc); }

void DefineSoundKey() { DefineTrapKey(kSoundKeySlot, 0, kScanS); }

}  // namespace tarvelin
