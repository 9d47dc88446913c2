// SPDX-License-Identifier: GPL-3.0-or-later
// The question as the user first sees it: the test word revealed in its box,
// the instruction line, the numbered choices and the time allowed.
#include <cmath>
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "drill/drill.h"
#include "drill/question_parts.h"
#include "drill/table_guard.h"

namespace tarvelin {
namespace {

// The question screen's colours.
constexpr ColourPair kWordBox{Black, White};
constexpr ColourPair kWordBoxShadow{Black, Blue};
constexpr ColourPair kMissedEarlier{Grey, White};  // the word came back from the missed words
constexpr ColourPair kInstruction{White, Blue};    // "For each WORD above ..."
constexpr ColourPair kBottomEdge{Black, Cyan};
constexpr ColourPair kChoiceText{BrightWhite, Blue};

// Four lines of equal centring: top, middle and bottom have the same length, while the shadow is
// four characters shorter and RevealWordBox fills in its ends.
struct WordBox {
    std::string top;
    std::string middle;
    std::string bottom;
    std::string shadow;
};

// The box's inner width is kept even, so that every line centres on whole columns.
WordBox MakeWordBox(int questionNumber, const std::string& headword) {
    // The number brings its own leading blank. For question 7 and "candid" the width is 4 + 2 + 6
    // + 3 = 15, which is odd, so the label gains a blank and the width becomes 16; each framed
    // line is then 20 characters long.
    const std::string number = " " + std::to_string(questionNumber);
    std::string numberLabel = " No.";
    size_t width = numberLabel.size() + number.size() + headword.size() + 3;
    if (width % 2 == 1) {
        ++width;
        numberLabel = " No. ";
    }
    const std::string rule(width, kDoubleHorizontal);
    return {
        std::string(" ") + kDoubleDownRight + rule + kDoubleDownLeft + " ",
        std::string(" ") + kDoubleVertical + numberLabel + number + "  " + headword + " " + kDoubleVertical + " ",
        std::string(" ") + kDoubleUpRight + rule + kDoubleUpLeft + " ",
        std::string(width, kUpperHalfBlock),
    };
}

// Rounds a half to the even column: length 20 gives 31, length 3 gives 38.5, then 38, then 39. The
// shadow is placed with this result, so it has to agree with where PrintCentred starts a text of
// the same length.
int CentredColumn(size_t length) {
    return static_cast<int>(std::nearbyint((80.0 - static_cast<double>(length)) / 2)) + 1;
}

std::string LastCharacters(const std::string& text, size_t count) {
    return count >= text.size() ? text : text.substr(text.size() - count);
}

// The box grows from its right edge, one column a step, with its shadow beside it.
void RevealWordBox(const WordBox& box, int repeatFlag) {
    // The first step shows two characters and the last the full line. Even an empty headword gives
    // a top line of 14 characters, so the unsigned subtraction cannot wrap.
    const size_t steps = box.top.size() - 1;
    for (size_t step = 1; step <= steps; ++step) {
        const size_t shown = step + 1;
        // The flag serves as a foreground colour number in the first step only: 4 for a repeated
        // missed word, otherwise 0.
        SetColour(step == 1 ? repeatFlag : Black, White);
        PrintCentred(5, LastCharacters(box.top, shown));
        PrintCentred(6, LastCharacters(box.middle, shown));
        const int after = CentredColumn(shown) + static_cast<int>(shown);
        SetColour(kWordBoxShadow);
        PrintAt(5, after, std::string(1, kLowerHalfBlock));
        PrintAt(6, after, std::string(1, kFullBlock));
        SetColour(kWordBox);
        PrintCentred(7, LastCharacters(box.bottom, shown));
        Tone(kSilentFrequency, 0.1);
    }
    SetColour(kWordBoxShadow);
    PrintAt(7, CentredColumn(box.bottom.size()) + static_cast<int>(box.bottom.size()), std::string(1, kFullBlock));
    // The centred strip is extended by three blocks on the right and one on the left. For a
    // 20-column box at columns 31 to 50 it covers 33 to 48, then 49 to 51 and 32, so the shadow
    // lies one column to the right of the box.
    PrintCentred(8, box.shadow);
    PrintText(std::string(3, kUpperHalfBlock));
    PrintAt(8, CentredColumn(box.shadow.size()) - 1, std::string(1, kUpperHalfBlock));
}

void ShowChoices(const SessionState& session, DrillProgress& progress) {
    for (int choice = 1; choice <= session.settings.choices; ++choice) {
        const auto slot = static_cast<size_t>(choice);
        const int row = drill::ChoiceRow(choice);
        SetColour(White);
        PrintAt(row, 2, std::string(1, drill::ChoiceLabel(choice)) + ".");
        SetColour(kChoiceText);
        PrintAt(row, 5, std::string(10, ' '));
        PrintAt(row, 5, progress.definitionTexts[slot]);
        // A repeated missed word has its right choice marked from the start, in column 4 between
        // the label and the meaning; with the right answer at position 3 that is row 14.
        if (progress.repeatFlag == 4) {
            SetColour(Grey);
            PrintAt(drill::ChoiceRow(progress.correctPosition), 4, std::string(1, kCheckMark));
        }
        // RedrawChoices paints from these copies, so they must be filled before the countdown or a
        // key can lead to a redraw.
        progress.definitionCopies[slot] = progress.definitionTexts[slot];
    }
}

}  // namespace

void ShowQuestion(SessionState& session, DrillProgress& progress) {
    ClearTextWindow();
    const auto question = static_cast<size_t>(progress.questionNumber);
    // The two arms differ in type, so this is a temporary string, copied from the table or empty,
    // which the reference keeps alive to the end of the function.
    const std::string& headword =
        drill::InTable(progress.headwords.size(), progress.questionNumber) ? progress.headwords[question] : "";
    RevealWordBox(MakeWordBox(progress.questionNumber, headword), progress.repeatFlag);
    // Printed over the middle of the box's bottom edge, so it has to follow the reveal.
    if (progress.repeatFlag == 4) {
        SetColour(kMissedEarlier);
        PrintCentred(7, std::string(" ") + kCheckMark + " Missed Earlier ");
    }
    if (!session.remarksSuppressed) {
        SetColour(kInstruction);
        PrintCentred(10, "For each WORD above, choose the closest DEFINITION below.");
        PrintAt(11, 1, std::string(80, kUpperHalfBlock));
    }
    SetColour(kBottomEdge);
    PrintAt(23, 1, std::string(80, kTeeDown));
    SetColour(kChoiceText);
    ShowChoices(session, progress);

    SetColour(BrightWhite);
    // Unless the question is read aloud, a limited countdown starts in here, and its tick may
    // throw CountdownExpired during the steps that follow.
    drill::ShowTimeAllowed(session, progress);

    Locate(12, 3);
    if (progress.highlightedRow > drill::kNoHighlightRow) progress.highlightedRow = drill::kNoHighlightRow;
    SetScreenMode(ScreenMode::Keep, 0, 0);
    // Keys typed while the screen was drawn are dropped before the reading starts; a key pressed
    // during the reading must survive, since it stays to answer.
    FlushKeys();
    SetKeyTrap(kEscKeySlot, TrapState::On);
    // Sampled before the reading, because ShowTimeAllowed held the countdown back on the same
    // test. Testing afterwards could leave a limited question without a countdown if the sound
    // setting changed meanwhile.
    const bool readAloud = drill::ReadsAloud(session);
    progress.keyEndedReading = drill::SpeakAtQuestion(session, progress, headword);
    if (readAloud && drill::TimeIsLimited(progress)) drill::StartCountdown(session, progress);
}

}  // namespace tarvelin
