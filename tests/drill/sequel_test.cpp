// SPDX-License-Identifier: GPL-3.0-or-later
// The missed-word sequel: where timed-out words are kept, and the notice shown
// before the first repeat.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "drill/drill.h"
#include "tests/console/sim_fixture.h"

namespace tarvelin {
namespace {

// Checks how timed-out words are stored for repeating and how the notice before the repeats looks.
// The store tests feed time-outs to StoreMissedWord one after another and compare the whole table
// and the count with the expected ones. The notice tests run ShowSequelNotice on a simulated
// console, where a timer handler copies the screen during the wait for Enter, since the notice is
// gone once the call returns. Both halves meet in missedCountLessOne, which the store sets and the
// notice turns into its form and its number.
struct StoreCase {
    const char* name;
    int words;
    std::vector<std::pair<int, double>> timeOuts;  // question and its word's record
    std::vector<long> missedWords;                 // slots 1 to words + 1
    int missedCountLessOne;
};

class MissedWordStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(MissedWordStore, SlotsFillFromTheEnd) {
    const StoreCase& c = GetParam();
    SessionState session;
    session.settings = {static_cast<int16_t>(c.words), 4, 200};
    DrillProgress progress;
    SizeDrillTables(progress, session.settings);
    // One past the last question: the position moves down before each store, so the first missed
    // word lands in the last question's slot.
    progress.backFillPosition = c.words + 1;
    for (const auto& [question, record] : c.timeOuts) {
        progress.questionNumber = static_cast<int16_t>(question);
        progress.correctRecord = record;
        StoreMissedWord(session, progress);
    }
    // Slot 0 is not used, so the comparison starts at slot 1.
    EXPECT_EQ(std::vector<long>(progress.missedWords.begin() + 1, progress.missedWords.end()), c.missedWords);
    EXPECT_EQ(progress.missedCountLessOne, c.missedCountLessOne);
}

// In these cases the count less one is the number of words minus the slot filled last: 10 - 9 = 1
// after two time-outs. With 2 words the third time-out wraps to slot 3, which gives 2 - 3 = -1.
INSTANTIATE_TEST_SUITE_P(
    Drills, MissedWordStore,
    ::testing::Values(
        // Questions 9 and 10 repeat the words of questions 5 and 2.
        StoreCase{"TwoTimeOuts", 10, {{2, 102}, {5, 105}}, {0, 0, 0, 0, 0, 0, 0, 0, 105, 102, 0}, 1},
        // The repeat at 9 times out again: slot 8 is already passed.
        StoreCase{
            "RepeatTimesOutAgain", 10, {{2, 102}, {5, 105}, {9, 105}}, {0, 0, 0, 0, 0, 0, 0, 105, 105, 102, 0}, 2},
        // The last question's word goes to its own slot and is not asked again.
        StoreCase{"TimeOutAtTheLastQuestion", 10, {{10, 110}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 110, 0}, 0},
        // Below slot 1 the position starts again past the last question.
        StoreCase{"MoreTimeOutsThanWords", 2, {{1, 7}, {2, 8}, {2, 9}}, {8, 7, 9}, -1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

using MissedWordTable = ErrorRecordingConsole;

TEST_F(MissedWordTable, MissedWordBeyondTheTableIsASkippedStep) {
    SessionState session;
    session.settings = {10, 4, 200};
    DrillProgress progress;  // tables never sized
    progress.backFillPosition = 11;
    progress.correctRecord = 42;
    StoreMissedWord(session, progress);
    EXPECT_EQ(errors, std::vector<int>{9});
    // The position has moved from 11 to 10 although the store itself failed; the error does not
    // undo that step.
    EXPECT_EQ(progress.backFillPosition, 10);
}

struct NoticeCase {
    const char* name;
    int words;
    int question;
    int missedCountLessOne;
    bool shortForm;
};

class SequelNotice : public SimulatedConsole, public ::testing::WithParamInterface<NoticeCase> {
protected:
    // Shows the notice as the question cycle does, keeping the screen as it
    // stands while the notice waits for Enter.
    void ShowNotice(int words, int question, int missedCountLessOne) {
        session.userName = "Robin Ash";
        session.settings = {static_cast<int16_t>(words), 4, 200};
        progress.questionNumber = static_cast<int16_t>(question);
        progress.missedCountLessOne = missedCountLessOne;
        SetColour(15, 1);
        SetTextWindow(4, 23);
        ClearTextWindow();
        // The handler has to be set before the notice is shown, because ShowSequelNotice does not
        // return until Enter. It turns the trap off so that the page is copied once and no later
        // tick replaces it.
        OnTimer(1, [this] {
            shown = machine.block->display.text[0];
            SetTimerTrap(TrapState::Off);
        });
        SetTimerTrap(TrapState::On);
        // Enter comes three seconds on, which leaves the timer time to fire while the notice is
        // still up.
        machine.link->Script({{machine.link->NowMicros() + 3000000, kEnterKey}});
        ShowSequelNotice(session, progress);
    }
    std::string ShownText(int row, int column, size_t length) const {
        std::string text;
        // Rows and columns count from 1 as on the screen, the cells from 0.
        for (size_t i = 0; i < length; ++i) text += static_cast<char>(shown.cells[row - 1][column - 1 + i].character);
        return text;
    }
    int ShownAttribute(int row, int column) const { return shown.cells[row - 1][column - 1].attribute; }

    SessionState session;
    DrillProgress progress;
    TextPage shown{};
};

// The background colour is in the high four bits and the foreground in the low four: 1 for blue,
// 14 (E) for yellow, 12 (C) for light red.
constexpr int kYellowOnBlue = 0x1E;
constexpr int kLightRedOnBlue = 0x1C;

TEST_P(SequelNotice, FormFollowsTheQuestionAndTheCount) {
    const NoticeCase& c = GetParam();
    ShowNotice(c.words, c.question, c.missedCountLessOne);
    // The short form has the same closing text five rows higher, so the name stands in row 8
    // instead of 13.
    const int offset = c.shortForm ? 5 : 0;
    EXPECT_EQ(ShownText(13 - offset, 37, 9), "Robin Ash");
    EXPECT_EQ(ShownAttribute(13 - offset, 37), kYellowOnBlue);
    EXPECT_EQ(ShownText(14 - offset, 17, 47), "Should  be aware  that  the  Correct Definition");
    EXPECT_EQ(ShownText(18 - offset, 17, 47), "spelled alike  but different  in meaning ).    ");
    EXPECT_EQ(ShownAttribute(18 - offset, 17), kLightRedOnBlue);
    EXPECT_EQ(ShownText(21 - offset, 25, 31), "Press <Enter> To Continue . . .");
    EXPECT_EQ(ShownAttribute(21 - offset, 25), kYellowOnBlue);
    // Row 5 opens the part that only the long form has.
    EXPECT_EQ(ShownText(5, 17, 10) == "{Tarvelin}", !c.shortForm);
    // Afterwards the text window is clear for the question.
    EXPECT_TRUE(session.sequelNoticeShown);
    // Read from the live screen, not from the copy taken during the wait.
    EXPECT_EQ(RowText(13 - offset), std::string(80, ' '));
}

// The long form needs more than one missed word and a question that is not the last. Question 9 of
// 10 with a count less one of 1 gets it; the same count at question 10, or a single missed word at
// question 8, gets the short form.
INSTANTIATE_TEST_SUITE_P(Notices, SequelNotice,
                         ::testing::Values(NoticeCase{"RepeatIsTheLastQuestion", 3, 3, 0, true},
                                           NoticeCase{"TwoMissedBeforeQuestion9", 10, 9, 1, false},
                                           NoticeCase{"TwoMissedButLastQuestion", 10, 10, 1, true},
                                           NoticeCase{"OneMissedSoFar", 10, 8, 0, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SequelNotice, LongFormFillsTheCountIntoItsGap) {
    ShowNotice(10, 9, 1);
    EXPECT_EQ(ShownText(5, 17, 47), "{Tarvelin} Wants You To Learn The Missed Words.");
    EXPECT_EQ(ShownAttribute(5, 17), kYellowOnBlue);
    // The count shown is one more than the stored 1.
    EXPECT_EQ(ShownText(7, 17, 47), "Up to now  2 Words  have been  unsuccessfully  ");
    EXPECT_EQ(ShownAttribute(7, 17), kLightRedOnBlue);
    // The line starts at column 17 and "Up to now" with its two blanks takes 11 columns, so the
    // number is at 28 and "Words" starts at 30, back in the colour of the text.
    EXPECT_EQ(ShownAttribute(7, 28), kYellowOnBlue);
    EXPECT_EQ(ShownAttribute(7, 30), kLightRedOnBlue);
    EXPECT_EQ(ShownText(9, 17, 47), "same Words will be repeated next in the sequel.");
    EXPECT_EQ(ShownText(11, 17, 47), "being tested  for the first time.              ");
    EXPECT_EQ(ShownAttribute(11, 17), kLightRedOnBlue);
}

}  // namespace
}  // namespace tarvelin
