// SPDX-License-Identifier: GPL-3.0-or-later
// One question from start to end: shown and answered, unless its countdown
// runs out first and the time-out takes over.
#include "drill/drill.h"
#include "drill/question_parts.h"

namespace tarvelin {

QuestionOutcome AskQuestion(SessionState& session, DrillProgress& progress, const std::function<void()>& endSession) {
    try {
        ShowQuestion(session, progress);
        return AnswerQuestion(session, progress, endSession);
    } catch (const drill::CountdownExpired&) {
        return drill::RunTimeOut(session, progress, endSession);
    }
}

}  // namespace tarvelin
