// SPDX-License-Identifier: GPL-3.0-or-later
// The drill set-up: the new user's name or the answer to the past-scores
// notice, then the three selectors on the panel, each stage run again after
// the past-scores view has replaced the screen.
#include <optional>
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/key_press.h"
#include "console/paths.h"
#include "console/screen_kit.h"
#include "results/results.h"
#include "users/linked_history.h"
#include "users/setup_screens.h"
#include "users/users.h"

namespace tarvelin {
namespace {

// The drill set-up's colours.
constexpr ColourPair kScrollText{Blue, White};  // the scroll line and the set-up's words
constexpr ColourPair kSettingValue{Green, Blue};
constexpr ColourPair kNotice{Yellow, Red};    // the banner and the notices
constexpr ColourPair kRule{LightBlue, Blue};  // the rules, and the screen between stages
constexpr ColourPair kKeyBar{Black, White};
constexpr ColourPair kScreenText{White, Blue};
constexpr ColourPair kContinuePrompt{Red, Green};
constexpr ColourPair kSelector{BrightWhite, Black};  // what the next stage's selector writes in

const std::string kSelectLine = "   Press <Enter> To Select    ";

void PrintNotes(const char* scrollLine, const char* firstNote, const char* secondNote) {
    SetColour(kScrollText);
    PrintCentred(5, scrollLine);
    PrintCentred(19, firstNote);
    PrintCentred(20, secondNote);
}

void PrintSummary(int row, const char* label, int labelForeground, int value) {
    SetColour(labelForeground, Black);
    PrintAt(row, 25, label);
    SetColour(kSettingValue);
    PrintWithTemplate("  ###  ", {Number(value)});
}

// The new user's file exists from here on, empty; one that cannot be made, or
// could not take a line, is told before the drill starts. The user may still
// drill: a line that cannot be stored is kept and tried again.
void MakeHistoryFile(SessionState& session) {
    int failure = 0;
    OnError([&failure](int number) {
        if (failure == 0) failure = number;
        return ResumeNext();
    });
    CreateHistoryFile(session.historyFileName);
    if (failure == 0) CheckRoomForFirstLine(session.historyFileName);
    PassOverFailures();
    if (failure == 0) return;
    SetColour(kNotice);
    // Between the notices above and below, which stay readable.
    PrintCentred(14, " The scores of this user cannot be stored in " + ResolvePath(session.historyFileName) + ": ");
    PrintCentred(15, " " + StoringFailureReason(failure) + " ");
    PrintCentred(16, " You may still drill: Tarvelin keeps each drill and tries again. ");
}

// Runs a stage until it ends without the past-scores view in between. False
// when a start-over was asked for.
bool RunStage(SessionState& session, const std::function<void()>& stage, const std::function<void()>& afterRedraw) {
    for (;;) {
        stage();
        FlushKeys();
        if (session.nextStep == NextStep::StartOver) return false;
        if (!session.setupRedrawPending) return true;
        session.setupRedrawPending = false;
        DrawScrollHint(session.userName);
        ShowSetupAdditions(session);
        afterRedraw();
    }
}

}  // namespace

void DrawSetupKeyBar(const std::string& userName) {
    SetColour(kRule);
    PrintCentred(23, std::string(36, kLightHorizontal));
    SetColour(kKeyBar);
    if (!userName.empty()) {
        PrintCentred(25, "<F1=Start Over> <F3=Help> <Shft+F3=Documentation> <F1O=Go To Bar Chart & Stats> ");
    } else {
        PrintCentred(25, "  <F1=Start Over> <F3=Help> <Shift+F3=See Documentation>  ");
    }
    SetColour(kScreenText);
}

void DrawScrollHint(const std::string& userName) {
    DrawPanelBackdrop();
    SetColour(kNotice);
    PrintCentredLeft(8, std::string("     Use the [") + kUpArrow + "] [" + kDownArrow + "] <Keys>   ");
    PrintCentredLeft(12, kSelectLine);
    SetColour(kKeep, Blue);
    SetColour(kRule);
    DrawSetupKeyBar(userName);
}

void SetUpDrill(SessionState& session, const std::function<void()>& endSession) {
    SetKeyTrap(kSoundKeySlot, TrapState::Stopped);
    session.settings = {};
    SetColour(kKeep, Blue);
    CloseAllFiles();
    PassOverFailures();
    DeleteFiles("FILELIST.TXT");
    if (session.historyFileName.empty()) {
        EnterNewUserName(session, endSession);
        WarnOfLinkedUserOfSameName(session);
    }
    MakeHistoryFile(session);
    LoadExtendedTime(session);
    LoadSpeechSettings(session);
    LoadScreenReaderSetting(session);
    LoadWordListChoice(session);

    FlushKeys();
    SetColour(kContinuePrompt);
    PrintCentred(20, std::string(1, kRightPointer) + " Press Any <Key> To Continue . . .   " + kLeftPointer);
    if (ScreenReaderMode()) FocusOnText("<Key>");
    const KeyPress key = AwaitSetupKey();
    // What this key brings, the panel and the first selector, is one frame: the
    // selector's first wait shows it, never half drawn.
    std::optional<ScreenChangesTogether> openingFrame(std::in_place);
    // F2 only goes on here: the extended time it would step is on no screen yet.
    if (key != Keys::F2) TakeSetupKey(session, key, endSession);

    DrawPanelBackdrop();
    SetColour(kNotice);
    PrintCentredLeft(3, SetupBanner(session.userName));
    PrintCentredLeft(8, std::string(" Scroll With [") + kUpArrow + "] [" + kDownArrow + "] <Keys>   ");
    PrintCentredLeft(12, kSelectLine);
    ShowSetupAdditions(session);
    SetColour(kScrollText);
    DrawSetupKeyBar(session.userName);

    const bool speedSet = RunStage(
        session,
        [&] {
            SetColour(kNotice);
            PrintCentredLeft(3, SetupBanner(session.userName));
            PrintNotes(" Please SCROLL for a  Reading Speed  Up To 5OO WPM (Words Per Minute.)  ",
                       " Note: A higher Reading Speed increases the ", " Point Value awarded for Correct Choices.   ");
            SelectReadingSpeed(session, endSession);
        },
        [] {});
    openingFrame.reset();
    if (!speedSet) {
        OnError(nullptr);
        return;
    }

    FlushKeys();
    const bool wordsSet = RunStage(
        session,
        [&] {
            PrintNotes("     Please SCROLL for the number of words in the Drill (1 to 1OO).     ",
                       " Note:  Increasing the number of Words in the  ",
                       " Drill, raises the Point Values accordingly.   ");
            SelectWordCount(session, endSession);
        },
        [&] {
            PrintSummary(9, "     Reading Speed     ", 12, session.settings.readingSpeedWpm);
            SetColour(kSelector);
        });
    if (!wordsSet) {
        OnError(nullptr);
        return;
    }

    const bool choicesSet = RunStage(
        session,
        [&] {
            DrawSetupKeyBar(session.userName);
            PrintNotes("      Please SCROLL for the number of Definition Choices (1 to 1O).     ",
                       " Note:  Increasing the number of Definitions in ",
                       " the Drill, raises the point values accordingly.");
            SelectChoiceCount(session, endSession);
        },
        [&] {
            PrintSummary(9, "     Reading Speed     ", 2, session.settings.readingSpeedWpm);
            PrintSummary(10, "     Number Of Words   ", 12, session.settings.words);
            SetColour(kSelector);
        });
    if (choicesSet) {
        SetColour(kRule);
        ClearScreen();
    }
    OnError(nullptr);
}

}  // namespace tarvelin
