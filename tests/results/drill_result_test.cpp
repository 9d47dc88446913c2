// SPDX-License-Identifier: GPL-3.0-or-later
// The rating of a finished drill (bands, tunes, advice, the history line), the
// final-score box and the another-drill prompt.
#include <gtest/gtest.h>

#include <string>

#include "console/screen_kit.h"
#include "results/results.h"
#include "tests/results/results_fixture.h"

namespace tarvelin {
namespace {

// Drives the three screens that follow a drill's last question and checks their text, colours,
// tones, timer state and return values. The keys must be scripted before a screen is called,
// because the call waits for them and returns only afterwards. The screens share the session: the
// rating leaves its ratio there, and the another-drill prompt its key code and next step. Tones
// are counted as differences of a running total, which is why the notes of each tune are fixed
// here.
constexpr uint32_t kSignalTones = 3;
constexpr uint32_t kRatingTuneNotes = 9;
constexpr uint32_t kAdviceTuneNotes = 5;

class DrillResult : public ResultsConsole {
protected:
    // Runs the rating with Enter already scripted for its wait. The default speed of 150 is high
    // enough for a poor drill to get the advice, so tests of the other texts pass a lower one.
    void Finish(int32_t perfectScore, int16_t score, int16_t speed = 150) {
        session.perfectScore = perfectScore;
        session.settings.readingSpeedWpm = speed;
        progress.score = score;
        PressLater({kEnterKey});
        ShowDrillResult(session, progress);
    }
    std::string Line(int row) const { return RowText(row); }
};

struct BandCase {
    int16_t score;  // of a perfect score of 1000
    int ratio;
    const char* firstLine;  // nullptr: no message
    int column;
    uint32_t tunes;
};

// The ratio is the score in percent of 1000, rounded half to even before the band is chosen: 995
// is 99.5, becomes 100 and gets the top text, while 994 is 99.4 and stays at 99. Ratios below 0 or
// above 100 belong to no band.
TEST_F(DrillResult, EachRatioGetsItsBandTextsAndTunes) {
    const BandCase cases[] = {
        {1000, 100, " Quite Exceptional!  Congratulations!  You have an impressive ", 10, 5},
        {995, 100, " Quite Exceptional!", 10, 5},  // 99.5 to the even neighbour
        {994, 99, " Exceptional!  You should be quite ready for the Verbal Section ", 9, 4},
        {900, 90, " Exceptional!", 9, 4},
        {890, 89, " Excellent!  You are probably ready for the Verbal Section of any ", 8, 3},
        {700, 70, " Good!  Keep doing the Drills and you will soon be ready  ", 12, 2},
        {690, 69, "   You must keep working the drills to improve    ", 16, 1},
        {500, 50, "   You must keep", 16, 1},
        {545, 54, "   You must keep", 16, 1},  // 54.5 and 57.5, exact halves, to the even neighbour
        {575, 58, "   You must keep", 16, 1},
        {490, 49, " Poor! But you can improve your vocabulary by doing these Drills.", 9, 0},
        {0, 0, " Poor!", 9, 0},
        {1010, 101, nullptr, 0, 0},
        {-10, -1, nullptr, 0, 0},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.score);
        // Without a clean screen, text left by the case before could pass for this one's, and the
        // two cases without a message could not expect a blank row 3.
        SetColour(7, 0);
        ClearScreen();
        const uint32_t before = TonesQueued();
        // 90 words a minute keeps the scores below 50 percent on the Poor text; from 100 on the
        // advice would take its place and add its own notes.
        Finish(1000, c.score, 90);
        EXPECT_EQ(session.scoreRatio, c.ratio);
        if (c.firstLine) {
            const std::string first = c.firstLine;
            EXPECT_EQ(Line(3).substr(static_cast<size_t>(c.column - 1), first.size()), first);
            EXPECT_EQ(Attribute(3, c.column), 0x5F) << "bright white on magenta";
            EXPECT_EQ(Line(2).substr(static_cast<size_t>(c.column - 1), 3), "   ");
        } else {
            EXPECT_EQ(Line(3).substr(4, 72), std::string(72, ' ')) << Line(3);
        }
        EXPECT_EQ(Line(7).substr(22, 35), ContinuePrompt);
        // The signal sounds even when no band fits. A full score plays five tunes, 3 + 5 * 9 = 48
        // tones; 1010 plays just the 3.
        EXPECT_EQ(TonesQueued() - before, kSignalTones + c.tunes * kRatingTuneNotes);
    }
}

TEST_F(DrillResult, TheDrillIsStoredBeforeTheRating) {
    session.userName = "ANN LEE";
    // The timer trap is turned on first, so that finding it stopped afterwards shows the rating
    // did it.
    OnTimer(1, [] {});
    SetTimerTrap(TrapState::On);
    Finish(120, 96);
    // The line holds name, date, time, words, choices, speed, perfect score and score, in the
    // order the statistics table reads them.
    EXPECT_EQ(Bytes(kHistoryFile), "\"ANN LEE\",\"03-22-26\",\"09:00\",20,4,150,120,96\r\n");
    EXPECT_EQ(session.dateText, "03-22-26");
    EXPECT_EQ(RowText(3).substr(4, 72), std::string(72, ' ')) << "no rating below a perfect score of 250";
    EXPECT_EQ(TimerTrapState(), TrapState::Stopped) << "the countdown held until the next drill";
}

// The text must still come: turning the sound off silences the signal and the tunes without
// skipping the rating.
TEST_F(DrillResult, SoundOffPlaysNoTune) {
    session.soundOff = true;
    const uint32_t before = TonesQueued();
    Finish(1000, 1000);
    EXPECT_EQ(TonesQueued(), before);
    EXPECT_NE(Line(3).find("Quite Exceptional!"), std::string::npos);
}

// 300 of 1000 is 30 percent, in the lowest band, so the speed alone decides between the two texts.
// The sound is off to silence the signal, which leaves the five advice notes as the whole
// difference in the count.
TEST_F(DrillResult, APoorDrillAtAHundredWordsAMinuteOrMoreGetsTheAdvice) {
    // 99 goes first, so that row 5 is checked for blanks before the three-line advice has been
    // written there.
    for (int16_t speed : {99, 100}) {
        SCOPED_TRACE(speed);
        session.soundOff = true;
        const uint32_t before = TonesQueued();
        Finish(1000, 300, speed);
        if (speed == 100) {
            EXPECT_EQ(Line(3).substr(8, 65), " Do the Drills at a slower Reading Speed and concentrate hard on ");
            EXPECT_EQ(Line(4).substr(8, 65), " learning the different meanings associated with the Test-Words. ");
            EXPECT_EQ(Line(5).substr(8, 65), " You'll soon experience a dramatic improvement in your Scores.   ");
            EXPECT_EQ(TonesQueued() - before, kAdviceTuneNotes) << "the advice tune even with the sound off";
        } else {
            EXPECT_EQ(Line(3).substr(8, 6), " Poor!");
            EXPECT_EQ(Line(5).substr(8, 65), std::string(65, ' '));
            EXPECT_EQ(TonesQueued(), before);
        }
    }
}

TEST_F(DrillResult, TheFinalScoreBox) {
    session.userName = "ANN LEE";
    // Set by hand, because ShowDrillResult, which stores the ratio in the session, does not run in
    // this test.
    session.scoreRatio = 80;
    progress.score = 96;
    PressLater({kEnterKey});
    ShowFinalScore(session, progress);
    EXPECT_EQ(Line(6).substr(18, 45), " ANN LEE'S" + std::string(35, ' '));
    EXPECT_EQ(Line(8).substr(18, 45), " Final Score on this Drill was 96 Points.    ");
    EXPECT_EQ(Line(9).substr(18, 45), " There were  20 Words in the Drill.          ");
    EXPECT_EQ(Line(10).substr(18, 45), " Reading Speed was 150 WPM.  The ratio of    ");
    EXPECT_EQ(Line(11).substr(18, 45), " of Actual Score to a Perfect Score was      ");
    EXPECT_EQ(Line(12).substr(18, 45), " 80 Percent.  " + std::string(31, ' '));
    EXPECT_EQ(Attribute(8, 19), 0x1E) << "yellow on blue";
    // The box covers columns 19 to 63 of rows 6 to 12. Its shadow is moved one column right and
    // one row down: columns 20 to 64 of row 13, and column 64 beside the box, where the top row
    // has a half block and the last a full one.
    EXPECT_EQ(Line(13).substr(19, 45), std::string(45, '\xDF')) << "the shadow below";
    EXPECT_EQ(CellAt(6, 64).character, 0xDC);
    EXPECT_EQ(CellAt(12, 64).character, 0xDB);
    EXPECT_EQ(Line(15).substr(22, 35), ContinuePrompt);
    EXPECT_EQ(Line(5).substr(5, 70), std::string(70, ' ')) << "the rating wiped out";
    EXPECT_EQ(Attribute(5, 6) >> 4, 7);
}

// The box is 45 columns wide: a leading blank and 44 letters fill it, so the last six letters and
// the 'S are dropped and the shadow in column 64 stays intact.
TEST_F(DrillResult, TheFinalScoreOfOneWordIsSingularAndALongNameIsCut) {
    session.userName = std::string(50, 'N');
    session.settings.words = 1;
    PressLater({kEnterKey});
    ShowFinalScore(session, progress);
    EXPECT_EQ(Line(9).substr(18, 45), " There was    1 Word  in the Drill.          ");
    EXPECT_EQ(Line(6).substr(18, 46), " " + std::string(44, 'N') + "\xDC");
}

class AnotherDrillPrompt : public ResultsConsole {
protected:
    // Scripts the key before the prompt waits for it. The callback only counts, so a test can tell
    // whether the session was ended and how often.
    AnotherDrill Prompt(const KeyEvent& key) {
        PressLater({key});
        return PromptAnotherDrill(session, ContinuePrompt, [this] { ++endSessionCalls; });
    }
    int endSessionCalls = 0;
};

TEST_F(AnotherDrillPrompt, ShowsTheSettingsAndTheKeys) {
    session.userName = "ANN LEE";
    session.perfectScore = 1200;
    Prompt(kEnterKey);
    EXPECT_EQ(RowText(9).substr(4, 18), "Attention: ANN LEE");
    EXPECT_EQ(RowText(10).substr(4, 67), "Starting another Drill of 20 Words with Four Definition Choices, at");
    EXPECT_EQ(RowText(11).substr(4, 63), "a Reading Speed of 150 Words Per Minute.  A Perfect Score would");
    EXPECT_EQ(RowText(12).substr(4, 52), "be 1200  Points.  Press <Enter> when ready  or . . .");
    // The mask keeps the foreground colour alone. Column 21 is the blank after "Points.", already
    // in the yellow of the key instruction.
    EXPECT_EQ(Attribute(12, 5) & 15, 15);
    EXPECT_EQ(Attribute(12, 21) & 15, 14);
    EXPECT_EQ(RowText(14).substr(4, 58), "            <F1=Setup A New Drill>  <F7=End This Session> ");
    EXPECT_EQ(RowText(16).substr(5, 71), std::string(71, '\xDB'));
    EXPECT_EQ(RowText(9).substr(74, 2), "\xDB\xDB");
    EXPECT_EQ(RowText(18).substr(22, 35), ContinuePrompt);
    EXPECT_EQ(RowText(21).find("F4"), std::string::npos) << "no words to review: no F4";

    // With words to review the key line and the backdrop's box name F4.
    Put("Usr12345.RVW", "8\t1\t0\t03-21-2026 10:00\tWORD8 (wurd)\tsense 8\r\n");
    // The review file was written between the two calls, so the prompt has to look for words each
    // time it is shown and not keep its first answer.
    Prompt(kEnterKey);
    EXPECT_EQ(RowText(14).substr(4, 70), "  <F1=Setup A New Drill>  <F4=Words To Review>  <F7=End This Session> ");
    EXPECT_EQ(RowText(21).substr(18, 44), "          F4: your words to review          ");
    EXPECT_EQ(Attribute(21, 30), 0x4A) << "light green on red, as the box's own line";
    EXPECT_EQ(Attribute(14, 5) & 0x70, 0x10) << "the prompt's box still on blue";
}

TEST_F(AnotherDrillPrompt, TheSignalSoundsOnlyWithTheSoundOn) {
    for (bool soundOff : {false, true}) {
        SCOPED_TRACE(soundOff);
        session.soundOff = soundOff;
        const uint32_t before = TonesQueued();
        Prompt(kEnterKey);
        // The pause is queued as a tone of its own whether or not the sound is on, so the count is
        // 1 with the sound off and 1 + 6 = 7 with it on.
        EXPECT_EQ(TonesQueued() - before, soundOff ? 1u : 7u) << "six signal tones and the silent pause";
    }
}

TEST_F(AnotherDrillPrompt, OneWordIsSingular) {
    session.settings.words = 1;
    session.settings.choices = 2;
    Prompt(kEnterKey);
    const std::string singular = "Starting another Drill of 1 Word  with Two Definition Choices, at ";
    EXPECT_EQ(RowText(10).substr(4, singular.size()), singular);
}

// Enter and the space bar leave a key code of 0, while keys without a character leave their scan
// code, 72 for Up and 59 for F1. Only F1 starts over; the others, Up included, repeat the drill
// with the same settings.
TEST_F(AnotherDrillPrompt, TheKeysDecideWhatFollows) {
    struct KeyCase {
        KeyEvent key;
        AnotherDrill outcome;
        int code;
        bool startOver;
    };
    const KeyCase cases[] = {
        {kEnterKey, AnotherDrill::SameSettings, 0, false},
        {Key(' ', 57), AnotherDrill::SameSettings, 0, false},
        {kUpKey, AnotherDrill::SameSettings, 72, false},
        {FunctionKey(1), AnotherDrill::StartOver, 59, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.code);
        // A fresh session keeps the key code and next step of one case from passing for the result
        // of the next.
        session = SessionState{};
        // The prompt finds the timer trap stopped, as the rating leaves it, and must move it on to
        // On or Off itself.
        SetTimerTrap(TrapState::Stopped);
        EXPECT_EQ(Prompt(c.key), c.outcome);
        EXPECT_EQ(session.promptKeyCode, c.code);
        EXPECT_EQ(session.nextStep == NextStep::StartOver, c.startOver);
        EXPECT_EQ(endSessionCalls, 0);
        EXPECT_EQ(TimerTrapState(), c.startOver ? TrapState::Off : TrapState::On) << "no countdown in the user list";
    }
}

// The callback runs before ProgramEnded is thrown; the caller gets no return value on this path.
TEST_F(AnotherDrillPrompt, F7EndsTheSession) {
    EXPECT_THROW(Prompt(FunctionKey(7)), ProgramEnded);
    EXPECT_EQ(endSessionCalls, 1);
}

// A stopped trap remembers a tick and would run it once turned on again, which would charge the
// new drill's countdown with time spent on the results.
TEST_F(AnotherDrillPrompt, ATickHeldOverFromTheResultsIsDropped) {
    int ticks = 0;
    OnTimer(1, [&ticks] { ++ticks; });
    SetTimerTrap(TrapState::Stopped);  // as the rating screen leaves the countdown
    Prompt(kEnterKey);
    EXPECT_EQ(TimerTrapState(), TrapState::On);
    SetKeyTrap(kEscKeySlot, TrapState::On);  // the caller's next step
    EXPECT_EQ(ticks, 0);
}

TEST_F(AnotherDrillPrompt, F4ShowsTheWordsToReviewThenThePromptAgainOrAReviewDrill) {
    Put("Usr12345.RVW", "8\t1\t0\t03-21-2026 10:00\tWORD8 (wurd)\tsense 8\r\n");
    struct Case {
        const char* name;
        KeyEvent onReview;
        bool reviewDrill;
    };
    const Case cases[] = {
        {"Esc: the prompt again, then Enter", Key(27, 1), false},
        {"Enter: the prompt again, then Enter", kEnterKey, false},
        {"R: a review drill with the same settings", Key('R', 19), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.reviewDrillNext = false;
        std::string reviewRow;
        PressLater({FunctionKey(4)});
        PressLater({c.onReview}, 240);
        if (!c.reviewDrill) PressLater({kEnterKey}, 360);
        // The timer fires at 200, after F4 has opened the review list and before the key at 240
        // leaves it, so row 4 is read while the list is still showing.
        OnTimer(200, [&] { reviewRow = RowText(4); });
        SetTimerTrap(TrapState::On);
        EXPECT_EQ(PromptAnotherDrill(session, ContinuePrompt, nullptr), AnotherDrill::SameSettings);
        // The handler writes to this pass's reviewRow, so the trap goes off before that string's
        // scope ends.
        SetTimerTrap(TrapState::Off);
        EXPECT_EQ(reviewRow.substr(2, 12), "WORD8 (wurd)");
        EXPECT_EQ(session.reviewDrillNext, c.reviewDrill);
        if (!c.reviewDrill) {
            EXPECT_EQ(RowText(9).substr(4, 18), "Attention: ANN LEE") << "the prompt drawn again";
        }
    }
}

// No key is scripted, so a prompt that waited would stall the run. The flag is cleared by the call
// that obeys it, and the next prompt is shown as usual.
TEST_F(AnotherDrillPrompt, TheSkipFlagShowsNothingOnce) {
    session.skipAnotherDrillPrompt = true;
    const std::string before = RowText(10);
    EXPECT_EQ(PromptAnotherDrill(session, ContinuePrompt, nullptr), AnotherDrill::SameSettings);
    EXPECT_FALSE(session.skipAnotherDrillPrompt);
    EXPECT_EQ(RowText(10), before);
}

}  // namespace
}  // namespace tarvelin
