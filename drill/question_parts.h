// SPDX-License-Identifier: GPL-3.0-or-later
// What the question screen's files share: the rows of the choices and the
// steps that end a question.
#pragma once

#include <functional>
#include <string_view>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "drill/drill.h"

namespace tarvelin::drill {

// The highlight bar as a row: 11 is none, the choices run from row 12.
constexpr int kNoHighlightRow = 11;
constexpr int kFirstChoiceRow = 12;

// Thrown by the countdown tick when the time has run out: whatever the tick
// interrupted is abandoned and the time-out sequence takes over.
struct CountdownExpired {};

inline int ChoiceRow(int choice) { return kNoHighlightRow + choice; }
inline int LastChoiceRow(const SessionState& session) { return kNoHighlightRow + session.settings.choices; }
inline int HighlightedRow(const DrillProgress& progress) { return progress.highlightedRow; }
inline int CursorColumnOf(const DrillProgress& progress) { return progress.cursorColumn; }
inline bool TimeIsLimited(const DrillProgress& progress) { return progress.secondsAllowed != kUnlimitedSeconds; }

// Speech at a question (question_speech.cpp): whether it is read aloud (the
// user's choice, with the sound on and speech there); the reading; speaking
// as the question is drawn (a reading is waited out, or ended by a key that
// stays to answer); the right meaning read after a time-out.
bool ReadsAloud(const SessionState& session);
std::string QuestionReading(const SessionState& session, const DrillProgress& progress, const std::string& headword);
// True when a key ended the reading.
bool SpeakAtQuestion(const SessionState& session, const DrillProgress& progress, const std::string& headword);
void ReadTimeOutAloud(const SessionState& session, const DrillProgress& progress);

// The countdown as it stood when the answer was taken, before it is cleared.
inline void NoteAnswerTime(DrillProgress& progress) {
    progress.answerSecondsUsed = static_cast<int>(progress.secondsElapsed);
    progress.answerSecondsAllowed = TimeIsLimited(progress) ? progress.secondsAllowed : 0;
}

// "1" to "9", and "0" for the tenth choice.
inline char ChoiceLabel(int choice) { return choice == 10 ? '0' : static_cast<char>('0' + choice); }

// q and F7: the session ends by the caller's procedure, which does not return.
[[noreturn]] inline void EndSessionNow(const std::function<void()>& endSession) {
    if (endSession) endSession();
    EndProgram();
}

// Help, the guide or the history list over the question, which comes back as
// it was: the header's redraw clears the question's rows, the saved copy
// brings them back.
inline void ShowOverQuestion(const SessionState& session, const DrillProgress& progress,
                             const std::function<void()>& show) {
    SaveScreen();
    show();
    ResetTextScreen();
    DrawDrillHeader(session, progress);
    RestoreScreen();
}

// Each choice's definition again from its unaltered copy, in `foreground` on
// blue; `skippedChoice` (if any) is left as it stands.
void RedrawChoices(const SessionState& session, const DrillProgress& progress, int foreground, int skippedChoice = 0);

// Works out the time allowed for the current question, shows it, and starts
// the countdown unless the time is unlimited.
void ShowTimeAllowed(SessionState& session, DrillProgress& progress);
// CountdownTick once a second from now on.
void StartCountdown(SessionState& session, DrillProgress& progress);

enum class AnsweredBy { Highlight, Number };
// The celebration of a right answer and its follow-up keys.
QuestionOutcome ConfirmCorrectAnswer(SessionState& session, DrillProgress& progress, AnsweredBy way,
                                     const std::function<void()>& endSession);

// The right answer revealed, the word kept for the sequel, the explanation.
QuestionOutcome RunTimeOut(SessionState& session, DrillProgress& progress, const std::function<void()>& endSession);

}  // namespace tarvelin::drill
