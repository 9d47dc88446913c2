// SPDX-License-Identifier: GPL-3.0-or-later
// The last result screen: the offer of another drill with the same settings,
// a new set-up (F1), the words to review (F4) or the end of the session (F7).
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "results/results.h"
#include "results/words_to_review.h"

namespace tarvelin {
namespace {

// The next-drill prompt's colours.
constexpr ColourPair kReviewKey{LightGreen, Red};  // "F4: your words to review"
constexpr ColourPair kScreenText{White, Blue};
constexpr ColourPair kFlipScreen{BrightWhite, Blue};

void PlayAnotherDrillSignal(const SessionState& session) {
    if (session.soundOff) return;
    Tone(1320, 0.3);
    Tone(880, 0.15);
    Tone(440, 0.075);
    Tone(440, 0.3);
    Tone(880, 0.15);
    Tone(1320, 0.075);
}

void PrintSettingsLine(const SessionState& session, std::string_view wordsWith) {
    PrintAt(10, 5, "Starting another Drill of");
    PrintNumber(static_cast<int>(session.settings.words));
    PrintText(wordsWith);
    PrintText(ChoicesAsWord(session.settings.choices) + " Definition Choices, at");
}

void DrawPromptBox(const SessionState& session, bool wordsToReview) {
    const std::string boxRow(72, ' ');
    for (int row = 8; row <= 15; ++row) PrintAt(row, 3, boxRow);
    SetColour(Black);
    PrintAt(16, 6, std::string(71, kFullBlock));
    for (int row = 9; row <= 16; ++row) PrintAt(row, 75, std::string(2, kFullBlock));
    Tone(kSilentFrequency, 9);

    SetColour(BrightWhite);
    PrintAt(9, 5, "Attention: " + session.userName);
    PrintSettingsLine(session, "Words with ");
    PrintAt(11, 5, "a Reading Speed of");
    PrintNumber(static_cast<int>(session.settings.readingSpeedWpm));
    PrintText("Words Per Minute.  A Perfect Score would");
    PrintAt(12, 5, "be");
    PrintNumber(static_cast<long>(session.perfectScore));
    PrintText(" Points.");
    SetColour(Yellow);
    PrintText("  Press <Enter> when ready  or . . .");
    PrintAt(14, 5,
            wordsToReview ? "  <F1=Setup A New Drill>  <F4=Words To Review>  <F7=End This Session> "
                          : "            <F1=Setup A New Drill>  <F7=End This Session> ");
    if (session.settings.words == 1) {
        SetColour(BrightWhite);
        PrintSettingsLine(session, "Word  with ");
    }
}

// The backdrop's box says that every drill is kept; with words to review it
// names the key that lists them instead. The prompt's box is drawn in 7 on 1 next.
void NameTheReviewKey() {
    SetColour(kReviewKey);
    PrintAt(21, 19, std::string(44, ' '));
    PrintCentred(21, "F4: your words to review");
    SetColour(kScreenText);
}

// The prompt centred on `row` with its shadow right of it and below it.
void ShowPromptWithShadow(int row, const std::string& prompt) {
    SetColour(BrightWhite);
    PrintCentred(row, prompt);
    const int left = CursorColumn() - static_cast<int>(prompt.size());
    DrawShadow(row, left, row, left + static_cast<int>(prompt.size()) - 1);
}

}  // namespace

AnotherDrill PromptAnotherDrill(SessionState& session, const std::string& continuePrompt,
                                const std::function<void()>& endSession) {
    if (session.skipAnotherDrillPrompt) {
        session.skipAnotherDrillPrompt = false;
        SetColour(BrightWhite);
        FlushKeys();
        return AnotherDrill::SameSettings;
    }
    SetCursor(CursorVisibility::Visible, 7, 0);
    ShowPreparedScreen("FLA flip.COM ");
    PlayAnotherDrillSignal(session);
    AnotherDrill outcome = AnotherDrill::SameSettings;
    for (;;) {
        const bool wordsToReview = HasWordsToReview(session);
        if (wordsToReview) NameTheReviewKey();
        DrawPromptBox(session, wordsToReview);
        ShowPromptWithShadow(18, continuePrompt);

        FlushKeys();
        SetKeyTrap(kEscKeySlot, TrapState::Off);
        if (ScreenReaderMode()) FocusOnText("Enter");
        const KeyPress key = WaitForKey();
        if (!key.IsExtended()) break;
        session.promptKeyCode = key.Code();
        if (key == Keys::F1) {
            session.nextStep = NextStep::StartOver;
            outcome = AnotherDrill::StartOver;
        } else if (key == Keys::F7) {
            if (endSession) endSession();
            EndProgram();
        } else if (key == Keys::F4) {
            // The words to review, then this prompt again; R there starts the review drill.
            const bool reviewDrill = ShowWordsToReview(session) == ReviewChoice::ReviewDrill;
            SetCursor(CursorVisibility::Visible, 7, 0);
            SetColour(kFlipScreen);
            ShowPreparedScreen("FLA flip.COM ");
            if (!reviewDrill) continue;
            session.reviewDrillNext = true;
        }
        break;
    }
    SetCursor(CursorVisibility::Visible, 7, 0);
    // A tick held over from the result screens belongs to no question: it is
    // dropped before the countdown is switched on, or it would run the last
    // question's countdown again (and end its time a second time). The user
    // list that F1 leads to runs no question at all: there it stays off.
    SetTimerTrap(TrapState::Off);
    if (outcome == AnotherDrill::SameSettings) SetTimerTrap(TrapState::On);
    return outcome;
}

}  // namespace tarvelin
