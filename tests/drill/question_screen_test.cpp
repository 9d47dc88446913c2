// SPDX-License-Identifier: GPL-3.0-or-later
// The question screen as first drawn: the drill header, the boxed test word,
// the choices and the time allowed with its countdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill/drill.h"
#include "drill/question_parts.h"
#include "tests/drill/question_fixture.h"

namespace tarvelin {
namespace {

// Draws the question screen on the simulated console and reads it back cell by cell. Except for
// the bare frame at the end, the tests set up the drill and draw the header, and those that show a
// question fill it in by hand first. Showing a question also works out its time and, when that is
// limited, starts the timer, so sleeping in a test makes real ticks happen. CellAt counts rows and
// columns from 1 while substr counts from 0, so substr(1, 3) is columns 2 to 4. In a colour value
// the high digit is the background and the low digit the text.
class QuestionScreen : public QuestionTest {};

// The seconds are 10 times the characters of all meanings divided by the words per minute: 150
// characters at 250 give 6. At 20 words a minute 400 characters would give 200, cut to 60. Speeds
// of 0 and 1 mean no limit.
TEST_F(QuestionScreen, TimeAllowedFollowsTheTextAndTheReadingSpeed) {
    struct Case {
        const char* name;
        int wpm;
        std::vector<size_t> lengths;
        // 4 marks a word missed earlier, which gets half as much time again; 0 is a new word.
        int repeatFlag;
        int16_t secondsAllowed;
        const char* shown;  // at row 3 and row 4, columns 2 to 4; "" for none
        const char* row9;   // the message centred on row 9; "" for none
    };
    const std::string maximum = "  The Maximum Time Of One Full Minute Is Allowed  ";
    const std::string unlimited = "  Unlimited Time is Allowed For Your Response  ";
    const Case cases[] = {
        {"250 wpm, 150 characters", 250, {50, 50, 50}, 0, 6, "  6", ""},
        {"repeated word: half as much again", 250, {50, 50, 50}, 4, 9, "  9", ""},
        {"400 characters at 20 wpm: the most", 20, {200, 200}, 0, 60, " 60", maximum.c_str()},
        {"0 wpm", 0, {50, 50}, 0, kUnlimitedSeconds, "", unlimited.c_str()},
        {"1 wpm", 1, {50, 50}, 0, kUnlimitedSeconds, "", unlimited.c_str()},
        {"2 wpm is limited", 2, {30, 30}, 0, 60, " 60", maximum.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDrill(10, static_cast<int>(c.lengths.size()), c.wpm);
        SetQuestion(1, "abate", Meanings(c.lengths), 1, c.repeatFlag);
        DrawDrillHeader(session, progress);
        // Tones pile up over the cases, so only the difference from this count belongs to the
        // present one.
        const double ticksBefore = static_cast<double>(TicksHeard());
        ShowQuestion(session, progress);
        EXPECT_EQ(progress.secondsAllowed, c.secondsAllowed);
        if (*c.shown != '\0') {
            EXPECT_EQ(RowText(3).substr(1, 3), c.shown);
            EXPECT_EQ(RowText(4).substr(1, 3), c.shown);
            EXPECT_EQ(CellAt(4, 2).attribute, 0x50);
            EXPECT_EQ(RowText(4).substr(4, 11), " Remaining ");
            EXPECT_DOUBLE_EQ(progress.columnsPerSecond, 80.0 / c.secondsAllowed);
        }
        const std::string row9 = c.row9;
        if (row9.empty()) {
            EXPECT_EQ(RowText(9), std::string(80, ' '));
        } else {
            // Centred by halving the columns left over, rounded down: the 50 characters of the
            // minute message start at offset 15, the 47 of the other at 16.
            EXPECT_EQ(RowText(9).find(row9), (80 - row9.size()) / 2);
            EXPECT_EQ(CellAt(9, 41).attribute, 0x7C);
        }
        // A limited time counts down once a second; an unlimited one not at all.
        SleepSeconds(1.5);
        const bool counting = c.secondsAllowed != kUnlimitedSeconds;
        EXPECT_EQ(progress.secondsElapsed, counting ? 1 : 0);
        EXPECT_EQ(static_cast<double>(TicksHeard()) - ticksBefore, counting ? 1 : 0);
        // The timer would otherwise keep ticking into the next case, and the elapsed second would
        // be carried along, so both are reset.
        SetTimerTrap(TrapState::Off);
        progress.secondsElapsed = 0;
    }
    EXPECT_TRUE(errors.empty());
}

// The time is rounded after each step, halves going to the even number, and capped only at the
// end. The order shows in the results: 17 characters at 20 words a minute, repeated and doubled,
// go 8.5 to 8, 12, 24, where rounding once at the end would give 25.5 and so 26.
TEST_F(QuestionScreen, ExtendedTimeStretchesTheSecondsAllowedBeforeTheMinuteCap) {
    struct Case {
        const char* name;
        // 100 is the standard time; 150 and 200 stretch it.
        int percent;
        int wpm;
        std::vector<size_t> lengths;
        int repeatFlag;
        int16_t secondsAllowed;
    };
    const Case cases[] = {
        {"standard: 150 characters at 250 wpm", 100, 250, {50, 50, 50}, 0, 6},
        {"1.5 x", 150, 250, {50, 50, 50}, 0, 9},
        {"2 x", 200, 250, {50, 50, 50}, 0, 12},
        {"repeated word, standard", 100, 250, {50, 50, 50}, 4, 9},
        {"repeated word, 1.5 x: 13.5 rounds to the even 14", 150, 250, {50, 50, 50}, 4, 14},
        {"repeated word, 2 x", 200, 250, {50, 50, 50}, 4, 18},
        {"400 characters at 20 wpm, 1.5 x: still the most", 150, 20, {200, 200}, 0, 60},
        {"35 seconds, 2 x: the cap", 200, 60, {105, 105}, 0, 60},
        {"35 seconds, 1.5 x: 52.5 rounds to 52", 150, 60, {105, 105}, 0, 52},
        {"unlimited stays unlimited", 200, 1, {50, 50}, 0, kUnlimitedSeconds},
        // Exact halves, which a real type puts a hair to either side of: 10 x characters / wpm.
        {"5 characters at 20 wpm: 2.5 to the even 2", 100, 20, {3, 2}, 0, 2},
        {"17 characters at 20 wpm: 8.5 to the even 8", 100, 20, {10, 7}, 0, 8},
        {"17 at 20 wpm, repeated, 1.5 x: 8, 12, 18", 150, 20, {10, 7}, 4, 18},
        {"17 at 20 wpm, repeated, 2 x: 8, 12, 24", 200, 20, {10, 7}, 4, 24},
        {"53 at 20 wpm, repeated, 1.5 x: 26.5 to 26, 39, 58.5 to 58, under the cap", 150, 20, {30, 23}, 4, 58},
    };
    const std::string maximum = "  The Maximum Time Of One Full Minute Is Allowed  ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDrill(10, static_cast<int>(c.lengths.size()), c.wpm);
        // Set for each case because SetDrill does not touch it, and the value of the case before
        // would stay.
        session.extendedTimePercent = c.percent;
        SetQuestion(1, "abate", Meanings(c.lengths), 1, c.repeatFlag);
        DrawDrillHeader(session, progress);
        ShowQuestion(session, progress);
        EXPECT_EQ(progress.secondsAllowed, c.secondsAllowed);
        if (c.secondsAllowed != kUnlimitedSeconds) {
            // The header's figure is the one counted down.
            EXPECT_EQ(RowText(3).substr(1, 3), RightAligned(c.secondsAllowed, 3));
            EXPECT_EQ(RowText(3).substr(4, 17), " Seconds Allowed ");
            // Each form is seven columns wide, so at standard time the same place must be blank,
            // with no factor left from an earlier case.
            const std::string factor = c.percent == 150 ? " 1.5 x " : c.percent == 200 ? " 2 x   " : "       ";
            EXPECT_EQ(RowText(3).substr(21, 7), factor) << "beside the seconds only while they are stretched";
            if (c.percent != 100) {
                EXPECT_EQ(CellAt(3, 23).attribute, 0x2E) << "yellow on green";
            }
            EXPECT_DOUBLE_EQ(progress.columnsPerSecond, 80.0 / c.secondsAllowed);
            // The message must appear exactly when the result is 60, and be absent for 58 or 52,
            // which come close without reaching the cap.
            EXPECT_EQ(RowText(9).find(maximum) != std::string::npos, c.secondsAllowed == 60);
        }
        SetTimerTrap(TrapState::Off);
        progress.secondsElapsed = 0;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(QuestionScreen, DoubleTimeRunsOutAtTheTwelfthTickWithTheBarAtItsPace) {
    SetDrill(10, 3, 250);
    session.extendedTimePercent = 200;
    SetQuestion(1, "abate", Meanings({50, 50, 50}), 1);
    DrawDrillHeader(session, progress);
    ShowQuestion(session, progress);
    ASSERT_EQ(progress.secondsAllowed, 12);
    // Eleven sleeps of 1.05 seconds make 11.55, past the eleventh tick and short of the twelfth.
    for (int second = 1; second <= 11; ++second) SleepSeconds(1.05);
    EXPECT_EQ(progress.secondsElapsed, 11);
    EXPECT_EQ(RowText(4).substr(1, 3), "  1");
    // One second left of twelve: the head 80 / 12 columns from the left edge.
    EXPECT_EQ(progress.barColumn, 8);
    EXPECT_EQ(CellAt(23, 8).character, 0x11);
    // The tick runs inside the sleep, so its exception comes out of SleepSeconds. This second
    // carries the clock from 11.55 to 12.55, over the twelfth tick.
    EXPECT_THROW(SleepSeconds(1), drill::CountdownExpired);
    EXPECT_EQ(progress.secondsElapsed, 12);
    EXPECT_TRUE(errors.empty());
}

TEST_F(QuestionScreen, EmptyMeaningsShowNoTimeThenGetOneSecond) {
    SetDrill(10, 3, 250);
    SetQuestion(1, "abate", {"", "", ""}, 2);
    DrawDrillHeader(session, progress);
    ShowQuestion(session, progress);
    EXPECT_EQ(RowText(3).substr(1, 3), "  0");
    // No characters give 0 seconds, which is what the header shows, but the countdown needs at
    // least 1: the bar's pace is 80 divided by this figure.
    EXPECT_EQ(progress.secondsAllowed, 1);
    EXPECT_DOUBLE_EQ(progress.columnsPerSecond, 80);
    // The one second runs out at the first tick.
    EXPECT_THROW(SleepSeconds(2), drill::CountdownExpired);
    EXPECT_TRUE(errors.empty());
}

// An even inner width makes the whole box even, so it can stand exactly in the middle of 80
// columns: a width of 18 starts at column 32, one of 20 at 31.
TEST_F(QuestionScreen, WordBoxKeepsAnEvenInnerWidth) {
    struct Case {
        const char* headword;
        int question;
        const char* middle;  // row 6 as printed
        int column;          // where the box starts
    };
    // " No." + " 1" + "abate" + 3 = 14: even. With "abates" 15, widened to 16 by " No. ".
    const Case cases[] = {
        {"abate", 1, " \xBA No. 1  abate \xBA ", 32},
        {"abates", 1, " \xBA No.  1  abates \xBA ", 31},
        {"abates", 10, " \xBA No. 10  abates \xBA ", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        // At 0 words a minute the time is unlimited, so no tick can change the screen while the
        // box is read.
        SetDrill(10, 2, 0);
        SetQuestion(c.question, c.headword, {"first", "second"}, 1);
        DrawDrillHeader(session, progress);
        ShowQuestion(session, progress);
        const std::string middle = c.middle;
        const size_t width = middle.size();
        // Takes off the outer blank and the frame character on each side, leaving what the
        // horizontal lines must span.
        const size_t inner = width - 4;
        const auto at = static_cast<size_t>(c.column - 1);
        EXPECT_EQ(RowText(5).substr(at, width), " \xC9" + std::string(inner, '\xCD') + "\xBB ");
        EXPECT_EQ(RowText(6).substr(at, width), middle);
        EXPECT_EQ(RowText(7).substr(at, width), " \xC8" + std::string(inner, '\xCD') + "\xBC ");
        EXPECT_EQ(CellAt(6, c.column + 3).attribute, 0x70);
        // The shadow: a half-height edge, then full blocks, then the row below shifted right.
        const int right = c.column + static_cast<int>(width);
        // The shadow stands in the first column past the box's outer blank: column 50 for a box of
        // 18 that starts at 32.
        EXPECT_EQ(CellAt(5, right).character, 0xDC);
        EXPECT_EQ(CellAt(6, right).character, 0xDB);
        EXPECT_EQ(CellAt(7, right).character, 0xDB);
        EXPECT_EQ(CellAt(7, right).attribute, 0x10);
        // One column right of the box but just as wide, so the bottom shadow ends under the side
        // shadow; the blanks at both ends prove it goes no further.
        EXPECT_EQ(RowText(8).substr(at, width + 2), " " + std::string(width, '\xDF') + " ");
        EXPECT_EQ(CellAt(8, c.column + 1).attribute, 0x10);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(QuestionScreen, TenChoicesAreLabelledOneToNineAndZero) {
    SetDrill(10, 10, 0);
    std::vector<std::string> meanings;
    for (int k = 1; k <= 10; ++k) meanings.push_back("meaning " + std::to_string(k));
    SetQuestion(1, "lucid", meanings, 10);
    DrawDrillHeader(session, progress);
    ShowQuestion(session, progress);
    // The tenth choice is answered with the 0 key, so its label is 0 and each label stays one
    // character wide.
    const char labels[] = "1234567890";
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        // The choices fill rows 12 to 21, one row each in this test.
        const int row = 11 + k;
        EXPECT_EQ(RowText(row).substr(0, 4), std::string(" ") + labels[k - 1] + ". ");
        EXPECT_EQ(CellAt(row, 2).attribute, 0x17);
        // The tenth meaning is one character longer, so it gets one blank less and all checks
        // cover 12 columns.
        EXPECT_EQ(RowText(row).substr(4, 12), "meaning " + std::to_string(k) + std::string(k == 10 ? 2 : 3, ' '));
        EXPECT_EQ(CellAt(row, 5).attribute, 0x1F);
        EXPECT_EQ(progress.definitionCopies[static_cast<size_t>(k)], meanings[static_cast<size_t>(k - 1)]);
    }
    const std::string instruction = "For each WORD above, choose the closest DEFINITION below.";
    EXPECT_EQ(RowText(10).find(instruction), 12u) << "57 characters: column 13";
    EXPECT_EQ(RowText(11), std::string(80, '\xDF'));
    EXPECT_EQ(RowText(23), std::string(80, '\xC2'));
    EXPECT_EQ(CellAt(23, 1).attribute, 0x30);
    // The row just above the first choice, so no choice is highlighted yet.
    EXPECT_EQ(progress.highlightedRow, 11);
    EXPECT_TRUE(errors.empty());
}

TEST_F(QuestionScreen, RepeatedWordIsMarkedAndRemarksCanBeLeftOut) {
    SetDrill(10, 3, 0);
    // The 4 marks the word as repeated, and its right answer is choice 2, which stands on row 13.
    SetQuestion(10, "lucid", {"clear", "dark", "loud"}, 2, 4);
    session.remarksSuppressed = true;
    DrawDrillHeader(session, progress);
    ShowQuestion(session, progress);
    const std::string missed = " \xFB Missed Earlier ";
    EXPECT_EQ(RowText(7).find(missed), 31u);
    EXPECT_EQ(CellAt(7, 33).attribute, 0x78);
    // The blank after the label of the right choice carries the mark. Row 12 is checked as well,
    // since a mark there would point to a wrong answer.
    EXPECT_EQ(CellAt(13, 4).character, 0xFB);
    EXPECT_EQ(CellAt(13, 4).attribute, 0x18);
    EXPECT_EQ(CellAt(12, 4).character, ' ');
    // With the remarks left out, both the instruction and the line below it are missing, not just
    // the text.
    EXPECT_EQ(RowText(10), std::string(80, ' '));
    EXPECT_EQ(RowText(11), std::string(80, ' '));
    EXPECT_TRUE(errors.empty());
}

TEST_F(QuestionScreen, HeaderShowsUserSettingsAndPerfectScore) {
    SetDrill(10, 4, 250);
    progress.questionNumber = 2;
    // Puts two characters at the right end of row 2 to show whether drawing the header wipes them:
    // they must stay at question 2 and be gone at question 1.
    Locate(2, 78);
    PrintText("kp");
    DrawDrillHeader(session, progress);
    const std::string keyBar = std::string("Hit <Line Number> Or [\x18\x19] To Hi-light Then <Enter> or [\x1B \x1A] ") +
                               "\xB3 <F1=Redo> <q=Quit>";
    // Checks the expected text itself: at any other length the comparison with the full row below
    // could not hold.
    ASSERT_EQ(keyBar.size(), 80u);
    EXPECT_EQ(RowText(25), keyBar);
    EXPECT_EQ(CellAt(25, 1).attribute, 0x79);
    EXPECT_EQ(CellAt(25, 23).attribute, 0x70);
    EXPECT_EQ(CellAt(25, 64).attribute, 0x72);
    EXPECT_EQ(CellAt(25, 80).attribute, 0x74);
    EXPECT_EQ(RowText(24), std::string(80, '\xC1'));
    EXPECT_EQ(RowText(1).substr(3, 10), "Robin Ashe");
    EXPECT_EQ(CellAt(1, 4).attribute, 0x74) << "4 on 15: the background shows as 7";
    EXPECT_EQ(RowText(1).substr(34, 41), " Testing  10 Words With Four Choices Each");
    EXPECT_EQ(RowText(2).substr(1, 24), "<s> Toggles Sound Off/On");
    EXPECT_EQ(CellAt(2, 2).attribute, 0x74);
    EXPECT_EQ(CellAt(2, 40).attribute, 0x7C);
    EXPECT_EQ(RowText(2).substr(34, 38), " Reading Speed Is 250 Words Per Minute");
    EXPECT_EQ(RowText(2).substr(77, 2), "kp") << "row 2 is blanked only up to the first question";
    EXPECT_EQ(RowText(3).substr(4, 17), " Seconds Allowed ");
    EXPECT_EQ(CellAt(3, 6).attribute, 0x2F);
    EXPECT_EQ(RowText(3).substr(34, 32), " A Perfect Score Is   100 Points");
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(CellAt(row, 32).character, 0xBA) << row;
    // The question area below is cleared in blue and is the text window now.
    EXPECT_EQ(CursorRow(), 4);
    // The mask drops the text colour, so only the background is compared.
    EXPECT_EQ(CellAt(12, 40).attribute & 0xF0, 0x10);

    progress.questionNumber = 1;
    // The same header drawn again with only the question number changed, so the number alone
    // accounts for the cleared corner.
    DrawDrillHeader(session, progress);
    EXPECT_EQ(RowText(2).substr(77, 2), "  ");
    EXPECT_TRUE(errors.empty());
}

// The frame takes neither session nor progress, so nothing is set up first. Its rows 1 and 25 are
// solid blocks where the full header has the user's name and the key bar.
TEST_F(QuestionScreen, FrameOfADrillBegunWithC) {
    DrawDrillFrame();
    EXPECT_EQ(RowText(1), std::string(80, '\xDB'));
    EXPECT_EQ(RowText(2).substr(0, 26), "\xDB<s> Toggles Sound Off/On\xDB");
    EXPECT_EQ(RowText(3).substr(4, 17), " Seconds Allowed ");
    EXPECT_EQ(CellAt(3, 5).attribute, 0x17);
    EXPECT_EQ(RowText(24), std::string(80, '\xC1'));
    EXPECT_EQ(RowText(25), std::string(80, '\xDB'));
    EXPECT_EQ(CellAt(25, 1).attribute, 0x19);
    EXPECT_EQ(CursorRow(), 2) << "the text window starts on row 2";
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace tarvelin
