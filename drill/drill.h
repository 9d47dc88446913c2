// SPDX-License-Identifier: GPL-3.0-or-later
// The drill engine: composing a question from the word bank, the question screen
// with its countdown and answer keys, the scoring rules and the missed-word sequel.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "mainflow/session_state.h"
#include "wordbank/bank_files.h"

namespace tarvelin {

// ---- composing a question ---------------------------------------------------------

// Fills the choices, the test word and its text length for question
// progress.questionNumber. A failing step is skipped.
void ComposeQuestion(const SessionState& session, DrillProgress& progress);
// A bank record number from 1 to 350, the generator re-seeded from the clock first.
int DrawRecord();
// A choice position from 1 to `choices`, re-seeded likewise.
int DrawPosition(int choices);
// Record `record` of the bank: both files opened and closed again.
WordEntry ReadEntry(long record, bool wantHeadword);

namespace drill {
// One meaning of a definitions text, by the question builder's 10-slot table.
std::string PickMeaningBySlotTable(std::string_view definitions);
}  // namespace drill

// ---- scoring ----------------------------------------------------------------------

void ComputePerfectScore(SessionState& session);
void UpdateScore(const SessionState& session, DrillProgress& progress, int16_t penalty);

// ---- the missed-word sequel -------------------------------------------------------

void StoreMissedWord(const SessionState& session, DrillProgress& progress);
void ShowSequelNotice(SessionState& session, DrillProgress& progress);

// ---- the question screen ----------------------------------------------------------

enum class QuestionOutcome {
    Next,      // answered and confirmed, or timed out and explained
    NewDrill,  // F5 while answering, F1 after a right answer
    Restart,   // F1 while answering: the program is started anew
};

void DrawDrillHeader(const SessionState& session, const DrillProgress& progress);
void DrawDrillFrame();
// The whole question: shown, answered (or timed out and explained). q, F7 and
// the like call `endSession`, which does not return.
QuestionOutcome AskQuestion(SessionState& session, DrillProgress& progress, const std::function<void()>& endSession);

// The parts of AskQuestion. ShowQuestion draws the question and starts its
// countdown; AnswerQuestion takes keys until the question is left. When the
// time runs out, CountdownTick abandons whatever it interrupted by throwing;
// AskQuestion catches that and runs the time-out, with ExplainTimeOut.
void ShowQuestion(SessionState& session, DrillProgress& progress);
QuestionOutcome AnswerQuestion(SessionState& session, DrillProgress& progress, const std::function<void()>& endSession);
void CountdownTick(SessionState& session, DrillProgress& progress);
void ExplainTimeOut(SessionState& session, DrillProgress& progress);

}  // namespace tarvelin
