// SPDX-License-Identifier: GPL-3.0-or-later
// The spine of the drill program: start-up, the user loop, a drill's question
// cycle and what follows it, until the user leaves.
#include "mainflow/main_loop.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "console/console.h"
#include "console/machine/machine_block.h"
#include "console/screen_kit.h"
#include "drill/drill.h"
#include "mainflow/drill_screens.h"
#include "mainflow/event_keys.h"
#include "mainflow/program_end.h"
#include "mainflow/program_texts.h"
#include "mainflow/startup.h"
#include "results/results.h"
#include "results/words_to_review.h"
#include "users/users.h"

namespace tarvelin {
namespace {

// The main loop's colours.
constexpr ColourPair kQuestionArea{BrightWhite, Blue};
constexpr ColourPair kStartText{White, Blue};

constexpr int kCapsAndScrollLock = kLockCaps | kLockScroll;

// Thrown by the error handler in force from the announcement until the first
// question is composed: the drill starts again with the same settings.
struct DrillStartFailed {};

enum class DrillEnd {
    AnotherDrill,  // the same settings again, or a new set-up (NextStep::SetUpAgain)
    StartOver,     // back to the user list
};

std::function<void()> EndSessionOf(SessionState& session) {
    return [&session] { EndSession(session); };
}

// The reading speed runs with both keys off and the countdown held.
void MeasureReadingSpeedQuietly(SessionState& session) {
    SetKeyTrap(kEscKeySlot, TrapState::Off);
    SetKeyTrap(kSoundKeySlot, TrapState::Off);
    SetTimerTrap(TrapState::Stopped);
    MeasureReadingSpeed(session);
    SetKeyTrap(kEscKeySlot, TrapState::On);
    SetKeyTrap(kSoundKeySlot, TrapState::On);
}

void ClearForNextDrill(DrillProgress& progress) {
    std::fill(progress.textLengths.begin(), progress.textLengths.end(), 0);
    std::fill(progress.missedWords.begin(), progress.missedWords.end(), 0);
}

// The question just left, as the memory of the user's words needs it.
void NoteAnsweredWord(DrillProgress& progress) {
    const auto question = static_cast<size_t>(progress.questionNumber);
    const auto right = static_cast<size_t>(progress.correctPosition);
    AnsweredWord answer;
    answer.record = std::lround(progress.correctRecord);
    if (question < progress.headwords.size()) answer.headword = progress.headwords[question];
    if (right < progress.definitionCopies.size()) answer.meaningAsked = progress.definitionCopies[right];
    answer.missed = progress.questionMissed;
    answer.secondsUsed = progress.answerSecondsUsed;
    answer.secondsAllowed = progress.answerSecondsAllowed;
    progress.answeredWords.push_back(std::move(answer));
}

// F1 during a question: the program file starts anew in place of this run.
void RestartProgram(SessionState& session) {
    StoreUnstoredDrillsBeforeLeaving(session);
    OnError([](int) { return ResumeNext(); });
    RunProgram("..\\TARVELIN.EXE");
    session.programRestartFailed = true;
    CloseAllFiles();
    session.nextStep = NextStep::SetUpAgain;
}

// One drill: its questions, then its results. Returns how the next one starts.
DrillEnd RunQuestionsAndResults(SessionState& session, DrillProgress& progress) {
    const std::function<void()> endSession = EndSessionOf(session);
    progress.questionNumber = 0;
    progress.score = 0;
    progress.credited = 0;
    progress.penalties = 0;
    progress.secondsAllowed = 0;
    progress.backFillPosition = session.settings.words + 1;
    PrepareReviewDrill(session, progress);

    OnError([](int) -> ErrorResume { throw DrillStartFailed{}; });
    while (progress.questionNumber < session.settings.words) {
        ++progress.questionNumber;
        StopSpeaking();  // a new question's tones cut what was still said
        const bool firstQuestion = progress.questionNumber == 1;
        SetColour(kKeep, Blue);
        SetScreenMode(ScreenMode::Text, kWorkingPage, kWorkingPage);
        SetCursor(CursorVisibility::Visible);
        ClearTextWindow();
        PlayThreeNoteSignal(session);
        SetColour(kQuestionArea);
        ClearTextWindow();

        ComposeQuestion(session, progress);  // from here on a failing step is skipped
        SetKeyTrap(kSoundKeySlot, TrapState::Stopped);
        SetTimerTrap(TrapState::Stopped);
        const bool clearRemarks = firstQuestion && RunStartPrompt(session, progress).IsLetter('c');

        SetKeyTrap(kEscKeySlot, TrapState::On);
        if (firstQuestion) DrawDrillHeader(session, progress);
        if (clearRemarks) {
            SetColour(kStartText);
            SetCursor(CursorVisibility::Visible);
            ShowPreparedScreen("FLA L.COM");
            PlayDrillBeginsSignal(session);
            DrawDrillFrame();
            session.remarksSuppressed = true;
        } else {
            ClearTextWindow();
            PlayThreeNoteSignal(session);
        }
        ClearLockFlags(kCapsAndScrollLock);
        UpdateScore(session, progress, 0);
        if (progress.repeatFlag == 4 && !session.sequelNoticeShown) ShowSequelNotice(session, progress);

        progress.questionMissed = false;
        SetKeyTrap(kSpeakKeySlot, TrapState::On);
        const QuestionOutcome outcome = AskQuestion(session, progress, endSession);
        SetKeyTrap(kSpeakKeySlot, TrapState::Off);
        switch (outcome) {
            case QuestionOutcome::Next: NoteAnsweredWord(progress); break;
            case QuestionOutcome::NewDrill: session.nextStep = NextStep::SetUpAgain; return DrillEnd::AnotherDrill;
            case QuestionOutcome::Restart: RestartProgram(session); return DrillEnd::AnotherDrill;
        }
    }

    OnError(nullptr);
    StoreWordsToReview(session, progress);
    ShowDrillResult(session, progress);
    ShowFinalScore(session, progress);
    ShowLearningCurveIntro(session, session.historyFileName);
    SetKeyTrap(kEscKeySlot, TrapState::Off);
    if (ShowTrendChart(session, session.historyFileName, false, endSession)) {
        int recordCounter = 1;
        // A table that cannot be read goes straight on to another drill.
        if (ShowDrillStatistics(session, session.historyFileName, recordCounter) &&
            PromptAnotherDrill(session, ContinuePrompt, endSession) == AnotherDrill::StartOver) {
            return DrillEnd::StartOver;
        }
    } else if (session.nextStep == NextStep::StartOver) {  // F1 on the prompt shown in the chart's place
        return DrillEnd::StartOver;
    }
    SetKeyTrap(kEscKeySlot, TrapState::On);
    SetKeyTrap(kSoundKeySlot, TrapState::On);
    SetTimerTrap(TrapState::Off);
    ClearForNextDrill(progress);
    return DrillEnd::AnotherDrill;
}

// Settings fixed: the reading speed, the perfect score, the announcement, and
// the tables sized for them.
void FixNewSettings(SessionState& session, DrillProgress& progress) {
    MeasureReadingSpeedQuietly(session);
    ComputePerfectScore(session);
    SetColour(Red);
    ShowAnnouncement(session);
    session.remarksSuppressed = false;
    SizeDrillTables(progress, session.settings);
}

// The drills of one user, until a start-over is asked for.
void RunDrills(SessionState& session, DrillProgress& progress) {
    for (;;) {
        if (session.nextStep == NextStep::SetUpAgain) {
            session.nextStep = NextStep::SameSettings;
            SetUpDrill(session, EndSessionOf(session));
            if (session.nextStep == NextStep::StartOver) return;
            DrawBlockFrame();
            SetCursor(CursorVisibility::Visible);
            FixNewSettings(session, progress);
        }
        try {
            if (RunQuestionsAndResults(session, progress) == DrillEnd::StartOver) return;
        } catch (const DrillStartFailed&) {
            // the same settings again
        }
    }
}

// One pass of the user loop: a user chosen, a drill set up, and its drills.
void RunUser(SessionState& session, DrillProgress& progress) {
    OnError([](int) { return ResumeNext(); });  // the sound may fail here
    PlayThreeNoteSignal(session);
    OnError(nullptr);
    session.tickLengths = kSoundOnTickLengths;

    ClearScreen();
    DefineEscKey();
    SetKeyTrap(kEscKeySlot, TrapState::On);
    SetCursor(CursorVisibility::Visible);
    ClearLockFlags(kCapsAndScrollLock);
    PlayThreeNoteSignal(session);
    FlushKeys();
    SetKeyTrap(kSoundKeySlot, TrapState::Off);

    std::string chosenUserName;
    ShowUserDirectory(session, chosenUserName, EndSessionOf(session));
    session.userName = chosenUserName;
    StoreDrillsKeptFromLastTime(session);
    SetUpDrill(session, EndSessionOf(session));
    SetKeyTrap(kSoundKeySlot, TrapState::On);
    if (session.nextStep == NextStep::StartOver) return;

    SetColour(kQuestionArea);
    DrawBlockFrame();
    FixNewSettings(session, progress);
    RunDrills(session, progress);
}

}  // namespace

void RunDrillProgram() {
    SessionState session;
    DrillProgress progress;
    InstallEventKeyHandlers(session, progress);
    StartUp(session);
    for (;;) {
        // A start-over forgets all but the drills still to be stored and the
        // damaged files already told.
        SessionState fresh;
        fresh.unstoredDrills = std::move(session.unstoredDrills);
        fresh.unstoredReviews = std::move(session.unstoredReviews);
        fresh.damagedFilesTold = std::move(session.damagedFilesTold);
        session = std::move(fresh);
        progress = DrillProgress{};
        RunUser(session, progress);
    }
}

}  // namespace tarvelin
