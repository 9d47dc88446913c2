// SPDX-License-Identifier: GPL-3.0-or-later
// When the time has run out: the right answer revealed, the word kept for the
// sequel, and a screen that explains the time-out and shows the right meaning
// on a sign. Enter is pressed three times on the way to the next question.
#include <cmath>
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "drill/drill.h"
#include "drill/drill_texts.h"
#include "drill/question_parts.h"
#include "drill/table_guard.h"
#include "results/results.h"
#include "users/users.h"

namespace tarvelin {
namespace {

using namespace drill;

// The time-out's colours.
constexpr ColourPair kRevealedChoices{LightRed, kKeep};
constexpr ColourPair kRevealedMark{LightRed + kBlink, kKeep};  // the check mark at the right meaning
constexpr ColourPair kRevealedMeaning{LightRed, Blue};
constexpr ColourPair kRevealPrompt{LightRed, White};
constexpr ColourPair kWordBoxEdge{Black, BrightWhite};
constexpr ColourPair kWordBoxInside{Black, White};
constexpr ColourPair kWordBoxShadow{Black, Blue};
constexpr ColourPair kSign{Red, Green};  // the right meaning on its sign
constexpr ColourPair kSignShadow{Black, White};
constexpr ColourPair kSignPost{Grey, White};
constexpr ColourPair kTimeOutMessage{LightRed, Blue};  // "The time to study ... has expired."
constexpr ColourPair kQuestionArea{BrightWhite, Blue};
constexpr ColourPair kContinuePrompt{LightRed, Black};

// Needs correctPosition to be a filled slot, from 1 to the number of choices, as ComposeQuestion
// leaves it. The reference points into progress and lasts only while the table is unchanged.
const std::string& CorrectDefinition(const DrillProgress& progress) {
    return progress.definitionTexts[static_cast<size_t>(progress.correctPosition)];
}

// Repaints the choices with the right one marked and holds the screen until the first of the three
// Enter presses.
void RevealRightAnswer(const SessionState& session, const DrillProgress& progress) {
    SetColour(kRevealedChoices);
    // Row 11 means that no choice is highlighted, and then nothing is wiped. The blanks go down
    // before RedrawChoices, which repaints any part of a meaning they cover.
    if (HighlightedRow(progress) > kNoHighlightRow) {
        PrintAt(HighlightedRow(progress), CursorColumnOf(progress) + 2, std::string(13, ' '));
    }
    // No choice is skipped, so the right meaning is first drawn like the others and then painted
    // over in its own colour below; the reverse order would lose the emphasis.
    RedrawChoices(session, progress, 7);
    const int row = ChoiceRow(progress.correctPosition);
    SetColour(kRevealedMark);
    PrintAt(row, 4, std::string(1, kCheckMark) + " ");
    SetColour(kRevealedMeaning);
    PrintAt(row, 5, CorrectDefinition(progress));
    SetColour(kRevealPrompt);
    PrintCentred(23, ContinuePrompt);
    BlinkEnterWord(20);
    SetColour(BrightWhite);
    WaitForEnter();
    SetColour(kKeep, Blue);
    PrintAt(23, 65, std::string(16, ' '));
}

// The test word boxed again, this time at once.
void ShowFixedWordBox(const DrillProgress& progress) {
    const auto question = static_cast<size_t>(progress.questionNumber);
    const std::string headword =
        InTable(progress.headwords.size(), progress.questionNumber) ? progress.headwords[question] : "";
    // The number always fills three columns here, so the box depends on the headword alone: the
    // inside is 4 + 5 + letters + 1, which equals width + 1. "candid" gives width 15, an inside of
    // 16 and a left edge of 30.5 rounded to the even 30.
    const auto width = static_cast<int>(headword.size()) + 9;
    const auto left = static_cast<int>(std::nearbyint((80.0 - width) / 2 - 2));
    const std::string rule(static_cast<size_t>(width + 1), kDoubleHorizontal);

    SetColour(kWordBoxEdge);
    PrintAt(5, left, std::string(" ") + kDoubleDownRight + rule + kDoubleDownLeft + " ");
    SetColour(kWordBoxShadow);
    PrintText(std::string(1, kLowerHalfBlock));

    SetColour(kWordBoxInside);
    PrintAt(6, left, std::string(" ") + kDoubleVertical + " No.");
    PrintWithTemplate("###  ", {static_cast<int>(progress.questionNumber)});
    PrintText(headword + " " + kDoubleVertical + " ");
    SetColour(Black);
    PrintText(std::string(1, kFullBlock));

    SetColour(kWordBoxEdge);
    PrintAt(7, left, std::string(" ") + kDoubleUpRight + rule + kDoubleUpLeft + " ");
    SetColour(kWordBoxShadow);
    PrintText(std::string(1, kFullBlock));

    // Either strip ends under the side shadow, at column left + width + 5. An odd width starts it
    // at the left edge, an even one two columns further in; for "candid" it runs from column 30 to
    // 50.
    if (width % 2 == 1) {
        PrintAt(8, left, std::string(static_cast<size_t>(width + 6), kUpperHalfBlock));
    } else {
        PrintAt(8, left + 2, std::string(static_cast<size_t>(width + 4), kUpperHalfBlock));
    }
    SetColour(kQuestionArea);
}

// The right meaning on a green sign on a post.
void ShowSign(const DrillProgress& progress) {
    const std::string& definition = CorrectDefinition(progress);
    size_t inner = definition.size();
    std::string pad = " ";
    if (inner % 2 == 1) {
        ++inner;
        pad = "  ";
    }
    const std::string rule(inner + 2, kLightHorizontal);
    SetColour(kSign);
    PrintCentred(14, std::string(" ") + kLightDownRight + rule + kLightDownLeft + " ");
    PrintCentred(15, std::string(" ") + kLightVertical + pad + definition + " " + kLightVertical + " ");
    PrintCentred(16, std::string(" ") + kLightUpRight + rule + kLightUpLeft + " ");
    SetColour(kSignShadow);
    PrintCentred(17, std::string(inner + 4, kUpperHalfBlock));
    SetColour(kSignPost);
    for (int row = 18; row <= 20; ++row) PrintCentred(row, std::string(10, kLeftHalfBlock));
    PrintCentred(21, std::string(14, kLowerHalfBlock));
}

}  // namespace

void ExplainTimeOut(SessionState& session, DrillProgress& progress) {
    TrapScope soundKeyOff({{kSoundKeySlot, TrapState::Off}});
    SetColour(Blue);
    PrintCentred(23, std::string(38, kFullBlock));
    // The penalty equals the credit one question brings, so a time-out alone adds nothing. With 5
    // choices at 100 words per minute, question 3 and 2 earlier penalties, the credit is 15, the
    // penalties 7 and the score 8, just as after question 2. It must precede ShowCumulativeScore,
    // which is given the new score.
    UpdateScore(session, progress, session.settings.choices);

    SetCursor(CursorVisibility::Visible);
    ShowPreparedScreen("FLA left.com");
    if (!session.soundOff) {
        Tone(kSilentFrequency, 0.3);
        Tone(kSilentFrequency, 0.15);
        Tone(kSilentFrequency, 0.075);
    }
    ShowFixedWordBox(progress);
    ShowCumulativeScore(session, progress, progress.score, ContinuePrompt);
    SetTextWindow(4, 23);

    SetColour(kTimeOutMessage);
    Locate(10, 5);
    PrintWithTemplate("The time to study the definitions at ### words per minute has expired.",
                      {static_cast<int>(session.settings.readingSpeedWpm)});
    PrintAt(12, 12,
            "Of the " + ChoicesAsWord(session.settings.choices) + " definitions shown, the nearest in meaning is;");
    ShowSign(progress);
    ReadTimeOutAloud(session, progress);

    SetColour(kQuestionArea);
    // The second Enter. The message row is then blanked and the prompt shown again; the flush at
    // the end keeps surplus key presses from answering the third wait, in RunTimeOut.
    WaitForEnter();
    FlushKeys();
    PrintAt(10, 1, std::string(79, ' '));
    SetColour(kContinuePrompt);
    PrintCentred(23, ContinuePrompt);
    BlinkEnterWord(20);
    FlushKeys();
}

namespace drill {

// Runs after the countdown has expired. With F1 as the last key it returns Restart right after the
// reveal, before the word is stored or the penalty charged; otherwise it goes through the
// explanation and returns Next.
QuestionOutcome RunTimeOut(SessionState& session, DrillProgress& progress, const std::function<void()>& endSession) {
    // Has to come first: it copies secondsElapsed, which is set to zero a few lines down.
    NoteAnswerTime(progress);
    SetKeyTrap(kSoundKeySlot, TrapState::On);
    // The timer is stopped before the first wait for Enter, so that no further tick interrupts the
    // reveal.
    SetTimerTrap(TrapState::Off);
    FlushKeys();
    progress.secondsElapsed = 0;
    progress.secondsRemaining = 0;
    RevealRightAnswer(session, progress);

    // The key last read while answering still counts here: help asked for just
    // before the time ran out is shown now.
    if (progress.lastKey == Keys::F1) return QuestionOutcome::Restart;
    // Unlike F1, help does not end the time-out: the screen is cleared afterwards and the
    // explanation still follows.
    if (progress.lastKey == Keys::F3) {
        ShowHelp(session);
        SetColour(kKeep, Blue);
        ClearScreen();
        SetScreenMode(ScreenMode::Text, 0, 0);
        FlushKeys();
    }
    // This call does not return, so on F7 the steps below, storing the word and charging the
    // penalty, are not reached.
    if (progress.lastKey == Keys::F7) EndSessionNow(endSession);

    SetKeyTrap(kSoundKeySlot, TrapState::On);
    SetTimerTrap(TrapState::Off);
    StoreMissedWord(session, progress);
    ExplainTimeOut(session, progress);
    SetColour(kQuestionArea);
    // The flag is raised only for the third and last wait and is lowered again before the next
    // question.
    progress.timeExpired = true;
    WaitForEnter();
    SetTimerTrap(TrapState::Off);
    SetKeyTrap(kSoundKeySlot, TrapState::On);
    progress.timeExpired = false;
    return QuestionOutcome::Next;
}

}  // namespace drill
}  // namespace tarvelin
