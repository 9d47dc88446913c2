// SPDX-License-Identifier: GPL-3.0-or-later
// The answer loop: the highlight bar moved with the arrows, a choice judged by
// Enter or an arrow across, or picked by its number; and the keys that leave
// the question or show help on the way.
#include <algorithm>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/screen_kit.h"
#include "drill/drill.h"
#include "drill/drill_texts.h"
#include "drill/question_parts.h"
#include "users/users.h"

namespace tarvelin {
namespace {

using namespace drill;

// The answer loop's colours.
constexpr ColourPair kHighlight{Black, White};
constexpr ColourPair kChoiceText{BrightWhite, Blue};
constexpr ColourPair kWrongLabel{White + kBlink, Red};  // "DO AGAIN"
constexpr ColourPair kWrongMark{Black, Red};            // the X for the label
constexpr ColourPair kChoiceLabel{White, Blue};

const std::string& DefinitionOf(const DrillProgress& progress, int row) {
    return progress.definitionTexts[static_cast<size_t>(row - kNoHighlightRow)];
}

void Highlight(const DrillProgress& progress, int row) {
    SetColour(kHighlight);
    PrintAt(row, 5, DefinitionOf(progress, row));
}

void Unhighlight(const DrillProgress& progress, int row, size_t trailingBlanks) {
    SetColour(kChoiceText);
    PrintAt(row, 5, DefinitionOf(progress, row) + std::string(trailingBlanks, ' '));
}

void MoveHighlightUp(const SessionState& session, DrillProgress& progress) {
    const int last = LastChoiceRow(session);
    const int current = HighlightedRow(progress);
    const int row = current >= kFirstChoiceRow + 1 && current <= last ? current - 1 : last;
    progress.highlightedRow = row;
    if (row == kFirstChoiceRow) {
        Unhighlight(progress, kFirstChoiceRow + 1, 1);
    } else if (row < last) {
        Unhighlight(progress, row + 1, 1);
    } else {
        Unhighlight(progress, kFirstChoiceRow, 4);
    }
    Highlight(progress, row);
}

void MoveHighlightDown(const SessionState& session, DrillProgress& progress) {
    const int last = LastChoiceRow(session);
    const int current = HighlightedRow(progress);
    const int row = current >= kFirstChoiceRow && current <= last - 1 ? current + 1 : kFirstChoiceRow;
    progress.highlightedRow = row;
    Unhighlight(progress, row == kFirstChoiceRow ? last : row - 1, 1);
    Highlight(progress, row);
}

// "DO AGAIN" over the line and an X for its label; the try costs a point.
void MarkWrongLine(const SessionState& session, DrillProgress& progress, int row) {
    SetColour(kWrongLabel);
    PrintAt(row, 5, kWrongAnswerLabel);
    SetTextWindow(row, row);
    SetColour(kWrongMark);
    PrintAt(row, 2, "X");
    SetColour(kKeep, Blue);
    PrintText(" ");
    SetTextWindow(4, 23);
    UpdateScore(session, progress, 1);
    SetColour(kChoiceText);
}

void AnswerWrongByHighlight(const SessionState& session, DrillProgress& progress, int row) {
    const auto choice = static_cast<size_t>(row - kNoHighlightRow);
    SetColour(kKeep, Blue);
    progress.wrongLineTexts[choice] = std::string(76, ' ');
    PrintAt(row, CursorColumnOf(progress) + 1, progress.wrongLineTexts[choice]);
    MarkWrongLine(session, progress, row);
    // Highlighted again, the line shows empty.
    progress.definitionTexts[choice] = std::string(13, ' ');
}

void AnswerWrongByNumber(const SessionState& session, DrillProgress& progress, int row) {
    std::string& definition = progress.definitionTexts[static_cast<size_t>(row - kNoHighlightRow)];
    definition = std::string(std::max<size_t>(definition.size(), 10), ' ');
    PrintAt(row, 5, definition + "  ");
    MarkWrongLine(session, progress, row);
}

// The cell a reader's ">" mark stands on, and what it held before.
struct ChoiceMark {
    int row = 0;  // 0: no mark shown
    int character = ' ';
    int attribute = 0x17;
};

// For a screen reader the highlighted choice is marked by a ">" before it as
// well as by its colours, and the cursor stands on its first letter; with no
// highlight, on the first choice's label.
void ShowReaderFocus(const DrillProgress& progress, ChoiceMark& mark) {
    if (!ScreenReaderMode()) return;
    constexpr int kMarkColumn = 4;
    const int row = HighlightedRow(progress);
    if (mark.row != row && mark.row != 0) {
        SetColour(AttributeColours(mark.attribute));
        PrintAt(mark.row, kMarkColumn, std::string(1, static_cast<char>(mark.character)));
        mark.row = 0;
    }
    if (row == kNoHighlightRow) {
        SetFocus(kFirstChoiceRow, 2);
    } else {
        if (mark.row != row) mark = {row, CellCharacter(row, kMarkColumn), CellAttribute(row, kMarkColumn)};
        SetColour(kChoiceText);
        PrintAt(row, kMarkColumn, ">");
        SetFocus(row, 5);
    }
    SetColour(kChoiceText);
}

bool IsCorrectRow(const DrillProgress& progress, int row) { return row == ChoiceRow(progress.correctPosition); }

// Help or the guide over the question: the countdown waits meanwhile and the
// question comes back as it was.
void ShowHelpOverQuestion(const SessionState& session, const DrillProgress& progress, bool guide) {
    if (!guide) SetKeyTrap(kEscKeySlot, TrapState::Off);
    SetKeyTrap(kSoundKeySlot, TrapState::On);
    SetTimerTrap(TrapState::Off);
    ShowOverQuestion(session, progress, [&] {
        if (guide) {
            ShowDocumentation();
        } else {
            ShowHelp(session);
        }
    });
    if (!guide) SetKeyTrap(kEscKeySlot, TrapState::On);
    if (TimeIsLimited(progress)) SetTimerTrap(TrapState::On);
}

// The question is left for good: its countdown ends and starts from nothing next time.
void EndCountdown(DrillProgress& progress) {
    progress.secondsAllowed = 0;
    progress.secondsElapsed = 0;
    progress.secondsRemaining = 0;
    SetTimerTrap(TrapState::Off);
}

}  // namespace

QuestionOutcome AnswerQuestion(SessionState& session, DrillProgress& progress,
                               const std::function<void()>& endSession) {
    // A number beyond the last choice leaves its label to be written over the
    // last row's by the next number key.
    std::optional<char> pendingLabel;
    ChoiceMark readerMark;
    for (;;) {
        ShowReaderFocus(progress, readerMark);
        Locate(HighlightedRow(progress), CursorColumnOf(progress));
        const KeyPress key = ReadMenuKey(endSession, progress.keyEndedReading);
        progress.keyEndedReading = false;
        progress.lastKey = key;
        if (key.IsDigit()) {
            const int code = key.Code();
            if (pendingLabel) {
                SetColour(kChoiceLabel);
                PrintAt(LastChoiceRow(session), 2, std::string(1, *pendingLabel) + ".");
                SetColour(kChoiceText);
                pendingLabel.reset();
            }
            if (HighlightedRow(progress) != kNoHighlightRow) {
                PrintAt(HighlightedRow(progress), 5, std::string(75, ' '));
            }
            int row = code - 37;
            if (code == '0') row = ChoiceRow(10);
            if (row > LastChoiceRow(session)) {
                pendingLabel = static_cast<char>(code);
                row = LastChoiceRow(session);
            }
            progress.highlightedRow = row;
            if (IsCorrectRow(progress, row)) {
                return ConfirmCorrectAnswer(session, progress, AnsweredBy::Number, endSession);
            }
            AnswerWrongByNumber(session, progress, row);
            continue;
        }
        if (key == Keys::Up || key == Keys::Down) {
            if (key == Keys::Up) {
                MoveHighlightUp(session, progress);
            } else {
                MoveHighlightDown(session, progress);
            }
            SetColour(kChoiceText);
            FlushKeys();
        } else if (key == Keys::Enter || key == Keys::Left || key == Keys::Right) {
            FlushKeys();
            const int row = HighlightedRow(progress);
            if (row == kNoHighlightRow) continue;
            if (IsCorrectRow(progress, row)) {
                return ConfirmCorrectAnswer(session, progress, AnsweredBy::Highlight, endSession);
            }
            AnswerWrongByHighlight(session, progress, row);
        } else if (key == Keys::F1) {
            // Should the program fail to start anew, the drill goes on without this countdown.
            EndCountdown(progress);
            return QuestionOutcome::Restart;
        } else if (key == Keys::F3 || key == Keys::ShiftF3) {
            ShowHelpOverQuestion(session, progress, key == Keys::ShiftF3);
        } else if (key == Keys::F5) {
            CloseAllFiles();
            session.nextStep = NextStep::SetUpAgain;
            EndCountdown(progress);
            SetKeyTrap(kSoundKeySlot, TrapState::On);
            ClearScreen();
            return QuestionOutcome::NewDrill;
        } else if (key == Keys::F7) {
            EndSessionNow(endSession);
        }  // F10 and Ctrl+A do nothing
    }
}

}  // namespace tarvelin
