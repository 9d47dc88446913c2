// SPDX-License-Identifier: GPL-3.0-or-later
// The colour scale of a percentage and the cumulative score line of row 3.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/screen_kit.h"
#include "results/results.h"
#include "tests/console/sim_fixture.h"

namespace tarvelin {
namespace {

// Puts a session and a drill's progress into chosen states, calls the scoring code and reads
// characters and colours back from the simulated screen. SetDrill comes before
// ShowCumulativeScore, because words, perfect score and question number are taken from the shared
// session and progress, while the points arrive as an argument. The call also writes the ratio and
// the points per question back, which the cases compare.
class CumulativeScore : public ErrorRecordingConsole {
protected:
    void SetDrill(int words, int wpm, int perfectScore, int questionNumber) {
        session.settings = {static_cast<int16_t>(words), 4, static_cast<int16_t>(wpm)};
        session.perfectScore = perfectScore;
        progress.questionNumber = static_cast<int16_t>(questionNumber);
        SetTextWindow(4, 23);
    }
    SessionState session;
    DrillProgress progress;
};

TEST_F(CumulativeScore, ColourScale) {
    struct Case {
        int percentage;
        int attribute;
    };
    // Outside 0 to 100 the colours stay as they were (3 on 5).
    const Case cases[] = {{0, 0x70},  {69, 0x70}, {70, 0x71},  {79, 0x71}, {80, 0x76}, {89, 0x76},
                          {90, 0x7F}, {99, 0x7F}, {100, 0x7E}, {-1, 0x53}, {101, 0x53}};
    for (const Case& c : cases) {
        // Set anew for each case, as the case before may have left its own colours; 0x53 then
        // shows that -1 and 101 changed nothing.
        SetColour(3, 5);
        ColourForRatio(c.percentage);
        Locate(10, 10);
        PrintText("p");
        EXPECT_EQ(CellAt(10, 10).attribute, c.attribute) << c.percentage;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(CumulativeScore, AfterTheFirstQuestionOnlyANotice) {
    SetDrill(10, 250, 100, 1);
    ShowCumulativeScore(session, progress, 10, ContinuePrompt);
    EXPECT_EQ(RowText(3).substr(35, 34), "  Cumulative Score Displays Next  ");
    EXPECT_EQ(CellAt(3, 36).attribute, 0x7C);
    EXPECT_EQ(RowText(23).substr(22, 35), ContinuePrompt);
    EXPECT_EQ(CellAt(23, 32).attribute, 0xF4) << "Enter blinks red";
    EXPECT_EQ(CursorRow(), 4) << "the text window is rows 4 to 23 again";
    EXPECT_TRUE(errors.empty());
}

// A question is worth the perfect score divided by the words: 200 over 10 words is 20, so two
// questions make 40 possible points and 35 of them 87.5 percent. 50 of 40 would be 125 and is held
// at 100.
TEST_F(CumulativeScore, PointsAgainstThePointsPossibleSoFar) {
    struct Case {
        const char* name;
        int perfectScore, questionNumber, points;
        const char* line;  // row 3 from column 33
        int ratio, ratioAttribute;
    };
    const Case cases[] = {
        {"87.5 rounds to 88, brown", 200, 2, 35, "    35 Pts  =   88% of Cumulative Possible Pts ", 88, 0x76},
        {"57.5, an exact half, rounds to 58", 200, 2, 23, "    23 Pts  =   58% of Cumulative Possible Pts ", 58, 0x70},
        {"never above 100", 200, 2, 50, "    50 Pts  =  100% of Cumulative Possible Pts ", 100, 0x7E},
        {"thousands grouped", 5000, 100, 4000, " 4,000 Pts  =   80% of Cumulative Possible Pts ", 80, 0x76},
        {"no points possible counts as one", 0, 3, 0, "     0 Pts  =    0% of Cumulative Possible Pts ", 0, 0x70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Question 100 needs a drill of 100 words; at 5000 each is worth 50.
        SetDrill(c.questionNumber > 10 ? 100 : 10, 500, c.perfectScore, c.questionNumber);
        ShowCumulativeScore(session, progress, c.points, ContinuePrompt);
        EXPECT_EQ(RowText(3).substr(32, 47), c.line);
        EXPECT_EQ(CellAt(3, 33).attribute, 0x7C);
        // Column 50 holds the last digit of the percentage, whether it has one, two or three.
        EXPECT_EQ(CellAt(3, 50).attribute, c.ratioAttribute);
        EXPECT_EQ(session.scoreRatio, c.ratio);
        EXPECT_EQ(progress.pointsPerQuestion, c.perfectScore / session.settings.words);
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace tarvelin
