// SPDX-License-Identifier: GPL-3.0-or-later
// A right answer: the choice picked out in yellow, the banner and the score so
// far, then the keys that go on to the next question or elsewhere.
#include <string>

#include "console/console.h"
#include "console/screen_kit.h"
#include "drill/drill.h"
#include "drill/drill_texts.h"
#include "drill/question_parts.h"
#include "results/results.h"
#include "users/users.h"

namespace tarvelin::drill {
namespace {

// The right answer's colours.
constexpr ColourPair kCelebratedChoice{Yellow, Black};
constexpr ColourPair kCelebratedMark{White, Black};
constexpr ColourPair kQuestionArea{BrightWhite, Blue};
constexpr ColourPair kBanner{BrightWhite, Green};
constexpr ColourPair kBannerMark{Red + kBlink, Green};

// Printing starts at column 4, with a blank on each side, so the definition itself still begins at
// column 5 like the lines RedrawChoices prints. The check mark has no position of its own: it
// lands wherever that text ends.
void CelebrateChoice(const SessionState& session, const DrillProgress& progress) {
    SetColour(kCelebratedChoice);
    PrintAt(ChoiceRow(progress.correctPosition), 4,
            " " + progress.definitionTexts[static_cast<size_t>(progress.correctPosition)] + " ");
    SetColour(kCelebratedMark);
    PrintText(std::string(1, kCheckMark));
    if (!session.soundOff) {
        // Two notes with a silent one between them to keep them apart.
        Tone(200, 0.5);
        Tone(kSilentFrequency, 1);
        Tone(400, 0.25);
    }
}

void ShowBannerAndScore(SessionState& session, DrillProgress& progress) {
    SetColour(kQuestionArea);
    SetTextWindow(4, 23);
    SetColour(kBanner);
    PrintAt(10, 1, kCorrectAnswerBanner);
    ShowCumulativeScore(session, progress, progress.score, ContinuePrompt);
    // Window and colour are set again here, so the mark does not depend on the state
    // ShowCumulativeScore leaves behind.
    SetTextWindow(4, 23);
    SetColour(kBannerMark);
    // Column 65 falls in the blanks between the banner's last letter, at column 63, and its
    // closing face at column 70, so no text is overwritten.
    PrintAt(10, 65, std::string(1, kCheckMark));
}

// Row 3's seconds and the banner go quiet before the next question.
void LeaveForNextQuestion(DrillProgress& progress) {
    // Row 3 lies above the 4 to 23 window, so the window is lifted for it and put back before row
    // 10 is written.
    ResetTextWindow();
    SetColour(kKeep, Blue);
    PrintAt(3, 1, std::string(4, ' '));
    SetTextWindow(4, 23);
    SetColour(kQuestionArea);
    // The same 80 characters in the question area's colours cover both the green ground and the
    // blinking mark at column 65.
    PrintAt(10, 1, kCorrectAnswerBanner);
    progress.cursorColumn = 3;
    SetTimerTrap(TrapState::Off);
    SetKeyTrap(kSoundKeySlot, TrapState::On);
    progress.timeExpired = false;
}

}  // namespace

// Expects a choice already judged right. It returns Next or NewDrill; the other keys keep it in
// its loop, apart from the quit keys, which go through `endSession` and do not come back.
QuestionOutcome ConfirmCorrectAnswer(SessionState& session, DrillProgress& progress, AnsweredBy way,
                                     const std::function<void()>& endSession) {
    // Has to come before the seconds are set to zero below, while they still belong to this
    // question.
    NoteAnswerTime(progress);
    if (way == AnsweredBy::Highlight) {
        SetTimerTrap(TrapState::Off);
        RedrawChoices(session, progress, 7);
    } else {
        // The right row can be left out because CelebrateChoice prints it next in any case.
        RedrawChoices(session, progress, 7, progress.correctPosition);
    }
    CelebrateChoice(session, progress);
    ShowBannerAndScore(session, progress);

    SetKeyTrap(kSoundKeySlot, TrapState::On);
    SetTimerTrap(TrapState::Off);
    progress.secondsRemaining = 0;
    progress.secondsElapsed = 0;
    // Keys hit during the tones and the banner are dropped, so that an early Enter does not skip
    // the score.
    FlushKeys();
    for (;;) {
        if (ScreenReaderMode()) FocusOnText("Enter> To");
        const KeyPress key = ReadMenuKey(endSession);
        if (key == Keys::Enter || key == Keys::Left || key == Keys::Right) {
            LeaveForNextQuestion(progress);
            return QuestionOutcome::Next;
        }
        // The keys differ from those in AnswerQuestion: there F1 gives Restart and F5 gives
        // NewDrill, while here F1 gives NewDrill and F5 lists the history files.
        if (key == Keys::F1) {
            CloseAllFiles();
            session.nextStep = NextStep::SetUpAgain;
            ClearScreen();
            return QuestionOutcome::NewDrill;
        }
        if (key == Keys::F3) {
            // Esc stays untrapped as long as `escOff` lives, which is until the help closes and
            // this block ends.
            TrapScope escOff({{kEscKeySlot, TrapState::Off}});
            ShowOverQuestion(session, progress, [&] { ShowHelp(session); });
        } else if (key == Keys::ShiftF3) {
            ShowOverQuestion(session, progress, [] { ShowDocumentation(); });
        } else if (key == Keys::F5) {
            ShowOverQuestion(session, progress, [] { ShowHistoryFileListing(); });
        } else if (key == Keys::F7) {
            EndSessionNow(endSession);
        } else {
            FlushKeys();
        }
    }
}

}  // namespace tarvelin::drill
