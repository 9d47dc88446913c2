// SPDX-License-Identifier: GPL-3.0-or-later
// The learning-curve chart on the graphics page: the scale, the grid, the bars
// with their faces and colours, the bar numbers, the title, the no-statistics
// band, and the paths that give up the chart; and the notice before it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/screen_kit.h"
#include "results/results.h"
#include "tests/results/results_fixture.h"

namespace tarvelin {
namespace {

// The chart's logical coordinates (0 to 255 across, 0 to 191 down) as the
// pixels of its viewport, (64, 4) to (620, 315).
int PixelX(double x) { return static_cast<int>(std::nearbyint(64 + x * 556 / 255)); }
// One logical unit is about 2.2 pixels across and 1.6 down, so positions are rounded to the
// nearest pixel: y = 20 gives 36.6 and so row 37, y = 190 gives 313.4 and so row 313.
int PixelY(double y) { return static_cast<int>(std::nearbyint(4 + y * 311 / 191)); }

// A bar as the chart should draw it, with position and size in logical units. colour is the pixel
// value expected on its edges, front and side.
struct Bar {
    double x;
    double width;
    double height;
    int colour;
};

// Draws the chart for one user's session and reads its pixels and letters back. A test writes its
// history file and scripts Enter beforehand, because the chart waits for that key before it
// returns.
class TrendChart : public ResultsConsole {
protected:
    bool Chart(bool followUp = false) {
        // The callback only counts, so a test can show that a damaged file does not end the
        // session.
        return ShowTrendChart(session, kHistoryFile, followUp, [this] { ++endSessionCalls; });
    }
    // The bar's front face up to its top edge, its empty top face, and its side.
    void ExpectBar(const Bar& bar) {
        // Bars stand on y = 190 and grow towards smaller y: a height of 170 puts the top edge at
        // 20.
        const double top = 190 - bar.height;
        const int middle = PixelX(bar.x + bar.width / 2);
        EXPECT_EQ(Pixel(middle, PixelY(top)), bar.colour) << "the top edge";
        EXPECT_EQ(Pixel(middle, PixelY(top) + 3), bar.colour) << "the front face";
        EXPECT_EQ(Pixel(middle, PixelY(190)), bar.colour) << "the base";
        EXPECT_NE(Pixel(middle, PixelY(top) - 2), bar.colour) << "inside the top face: one unit higher fills it";
        // The top face reaches 3 units up from the front edge: for an edge at 20 the back is at
        // 17, pixel row 32, five pixels above row 37. That leaves room for the unfilled pixel
        // tested two above the edge.
        EXPECT_EQ(Pixel(middle, PixelY(top - 3)), bar.colour) << "the back edge of the top face";
        EXPECT_NE(Pixel(middle, PixelY(top - 3) - 1), bar.colour) << "above the bar";
        // The side face ends 5 units to the right of the front, and its lower end is raised by the
        // same 3 units, from 190 to 187. The sample is taken half-way down it, and two pixels
        // further right must be free of the bar's colour.
        const int side = PixelX(bar.x + bar.width + 5);
        EXPECT_EQ(Pixel(side, PixelY((top + 187) / 2)), bar.colour) << "the side face";
        EXPECT_NE(Pixel(side + 2, PixelY((top + 187) / 2)), bar.colour);
    }
    // Columns 2 to 7 of a row: a number set right in five places and the blank after it.
    std::string Label(int row) const { return GraphicsRow(row).substr(1, 6); }
    int endSessionCalls = 0;
};

// The one score is also the highest, so both bars have the full height of 170: the score's own bar
// starts at 15 and the highest-score bar at 135.
TEST_F(TrendChart, OneRecord) {
    Put(kHistoryFile, HistoryLine("ANN LEE", "03-15-94", "14:07", 20, 4, 150, 120, 96));
    PressLater({kEnterKey});
    EXPECT_TRUE(Chart());
    ExpectBar({15, 110, 170, 1});
    ExpectBar({135, 110, 170, 2});
    // A highest score of 96 is labelled in steps of 10, so nine labels run from 96 down to 16. Row
    // 21 then shows the step itself, 10, and not the 6 that the countdown would reach.
    for (int row = 3, value = 96; row <= 19; row += 2, value -= 10) {
        EXPECT_EQ(Label(row), RightAligned(value, 5) + " ") << row;
    }
    EXPECT_EQ(Label(21), "   10 ");
    EXPECT_EQ(Label(23), "    0 ");
    EXPECT_EQ(GraphicsRow(22).substr(13, 2), " 1");
    EXPECT_EQ(GraphicsRow(22).substr(48, 2), "  ") << "the highest-score bar has no number";
    EXPECT_NE(GraphicsRow(24).find("ANN LEE's  1 Latest Scores As Of 03-15-94 at 14:07 Hrs"), std::string::npos);
    EXPECT_EQ(GraphicsRow(1).substr(1, 6), "Points");
    EXPECT_NE(GraphicsRow(2).find("***The Tarvelin Trend***"), std::string::npos);
    EXPECT_EQ(GraphicsRow(5).substr(73, 1) + GraphicsRow(10).substr(73, 1) + GraphicsRow(15).substr(73, 1), "YBS");
    EXPECT_EQ(GraphicsRow(19).substr(73, 1), "E");
    EXPECT_EQ(GraphicsRow(3).substr(8, 4), std::string(4, '\xC4')) << "a grid line";
    EXPECT_EQ(Pixel(300, 340), 7) << "the background shows white";
    EXPECT_EQ(Pixel(PixelX(128), 3), 15) << "the chart's border";
    EXPECT_EQ(machine.block->display.mode, DisplayMode::Text) << "back in the text mode";
}

TEST_F(TrendChart, TwelveRecordsShowTheLastTenAndTheBest) {
    // The scores 100 and 200 drop out, so the first bar is 300. Heights are shares of 170: 400 of
    // 1200 gives 56.7, drawn as 57. The eleventh bar repeats the highest score and so has the full
    // height.
    Put(kHistoryFile, ScoreLines({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200}));
    PressLater({kEnterKey});
    EXPECT_TRUE(Chart());
    // 90 at a step of 120 gives 127: the scale factor is held in single precision.
    const double heights[] = {42, 57, 71, 85, 99, 113, 127, 142, 156, 170, 170};
    // Colours run from 1 to 6 and start again; the highest-score bar takes the next in turn, which
    // is 5 here and 2 when there is one record.
    const int colours[] = {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5};
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i + 1);
        // Bars start 22 units apart and are 12 wide. The eleventh starts at 235, ends at 247 and
        // has its side face at 252, still within the 255 units of the chart.
        ExpectBar({15.0 + 22 * i, 12, heights[i], colours[i]});
        if (i < 10) {
            // 22 units are 48 pixels, or six text columns of 8 pixels, so the bar numbers below
            // move by 6 columns for each bar.
            EXPECT_EQ(GraphicsRow(22).substr(static_cast<size_t>(13 + 6 * i), 2), RightAligned(i + 1, 2));
        }
    }
    // The step is 120: eight steps below 1200 on row 3 is 240 on row 19, and the step itself
    // follows on row 21.
    EXPECT_EQ(Label(3), " 1200 ");
    EXPECT_EQ(Label(19), "  240 ");
    EXPECT_EQ(Label(21), "  120 ");
    EXPECT_NE(GraphicsRow(24).find("ANN LEE's  10 Latest Scores"), std::string::npos);
}

TEST_F(TrendChart, AnEmptyFileShowsTheNoStatisticsBand) {
    Put(kHistoryFile, "");
    PressLater({kEnterKey});
    EXPECT_TRUE(Chart());
    EXPECT_EQ(Pixel(PixelX(130), PixelY(160)), 1) << "one full-height bar";
    EXPECT_EQ(Pixel(PixelX(130), PixelY(21)), 1);
    // The band is a frame from column 8 to column 73, with solid rows at 8 and 12 and one block at
    // either end of the three text rows.
    for (int row : {8, 12}) EXPECT_EQ(GraphicsRow(row).substr(7, 66), std::string(66, '\xDB')) << row;
    for (int row = 9; row <= 11; ++row) {
        EXPECT_EQ(GraphicsRow(row).substr(7, 1) + GraphicsRow(row).substr(72, 1), "\xDB\xDB") << row;
    }
    EXPECT_NE(GraphicsRow(9).find(" There are no statistics for ANN LEE because "), std::string::npos);
    EXPECT_NE(GraphicsRow(10).find(" ANN LEE has not completed a Drill yet! "), std::string::npos);
    EXPECT_NE(GraphicsRow(11).find("Hit the <Enter> Key TWICE to return to inputting your data. "), std::string::npos);
    EXPECT_EQ(GraphicsRow(24), std::string(80, ' ')) << "no title";
    // With no score at all the scale still runs up to 10.
    EXPECT_EQ(Label(3), "   10 ");
}

TEST_F(TrendChart, AHighestScoreBelowTenCountsAsTen) {
    Put(kHistoryFile, ScoreLines({7}));
    PressLater({kEnterKey});
    EXPECT_TRUE(Chart());
    // The scale starts at 10 and not at 7: ten labels a step of 1 apart take rows 3 to 21, and 0
    // follows on row 23.
    for (int row = 3, value = 10; row <= 21; row += 2, --value) {
        EXPECT_EQ(Label(row), RightAligned(value, 5) + " ") << row;
    }
    EXPECT_EQ(Label(23), "    0 ");
}

TEST_F(TrendChart, AHighestScoreOfTwelveFillsTheLabelRowsToTheLast) {
    Put(kHistoryFile, ScoreLines({12}));
    PressLater({kEnterKey});
    EXPECT_TRUE(Chart());
    // Twelve labels a step of 1 apart take every second row from 3 to 25. Rows 21 and 23 hold the
    // step and the zero, where the countdown would have 3 and 2, and row 25 holds its last value,
    // 1.
    for (int row = 3, value = 12; row <= 19; row += 2, --value) {
        EXPECT_EQ(Label(row), RightAligned(value, 5) + " ") << row;
    }
    EXPECT_EQ(Label(21), "    1 ");
    EXPECT_EQ(Label(23), "    0 ");
    EXPECT_EQ(Label(25), "    1 ");
}

TEST_F(TrendChart, LabelsThatWouldRunOffTheScreenAreThinnedOut) {
    // Thirteen labels from row 3 on would end at row 27, below the 25 rows of the screen. Every
    // second value is shown instead: 13, 11 and so on to 1, or 14, 12 and so on to 2, seven labels
    // on rows 3 to 15 in both cases.
    for (long highest : {13, 14}) {
        SCOPED_TRACE(highest);
        Put(kHistoryFile, ScoreLines({highest}));
        PressLater({kEnterKey});
        EXPECT_TRUE(Chart());
        const long step = 1;
        int row = 3;
        for (long value = highest; value >= step; value -= 2 * step, row += 2) {
            EXPECT_EQ(Label(row), RightAligned(value, 5) + " ") << row;
        }
        EXPECT_EQ(Label(21), RightAligned(step, 5) + " ");
        EXPECT_EQ(Label(23), "    0 ");
    }
}

TEST_F(TrendChart, DrawnOutOfSightAndShownComplete) {
    Put(kHistoryFile, ScoreLines({500}));
    // No key is scripted, so the wait for Enter stalls and throws. This leaves the finished chart
    // on the screen, where its mode and pages can be looked at before the return to text.
    EXPECT_THROW(Chart(), SimulationStalled) << "stopped at the wait for Enter";
    EXPECT_EQ(machine.block->display.mode, DisplayMode::Graphics);
    EXPECT_EQ(machine.block->display.visiblePage, 0);
    EXPECT_EQ(Pixel(PixelX(75), PixelY(100)), 1);
    EXPECT_EQ(Pixel(PixelX(75), PixelY(100), 1), 7) << "the page shown while drawing stays empty";
}

TEST_F(TrendChart, FromTheSetUpTheStatisticsFollow) {
    Put(kHistoryFile, ScoreLines({500}));
    // Set beforehand, so that the check below proves the follow-up cleared it. Of the two Enters,
    // one ends the chart and the other the statistics.
    session.skipAnotherDrillPrompt = true;
    PressLater({kEnterKey, kEnterKey});
    EXPECT_TRUE(Chart(true));
    EXPECT_EQ(RowText(4, 1).substr(4, 8), "03-15-94") << "the statistics table was shown";
    EXPECT_FALSE(session.skipAnotherDrillPrompt);
    EXPECT_EQ(RowText(9).find("Attention"), std::string::npos) << "but no another-drill prompt";
}

TEST_F(TrendChart, ADamagedLineIsToldOnceAndTheDrillsAroundItCharted) {
    struct Case {
        std::string text;
        const char* line;
    };
    const std::string badLines[] = {
        "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,120,1e99\r\n",
        "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,120,-9999999999\r\n",
        "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,high,96\r\n",
        "\"ANN LEE\",\"03-15-94\",\"14:07\",20\r\n",
    };
    for (const std::string& bad : badLines) {
        SCOPED_TRACE(bad);
        const std::string text = ScoreLines({500, 800}) + bad + ScoreLines({600});
        SetScreenMode(ScreenMode::Text, 0, 0);
        ClearScreen();
        // A fresh session has not been told of the damage yet. Its settings, 5, 3 and 100, differ
        // from the 20, 4 and 150 in the file, so values taken over from a record would be noticed.
        session = SessionState{};
        session.userName = "ANN LEE";
        session.settings = DrillSettings{5, 3, 100};
        Put(kHistoryFile, text);
        // The picture key copies the screen at the first wait, which is the notice. The first
        // Enter then ends the notice and the second ends the chart.
        ScreenPictures shots(machine);
        PressLater({kPictureKey, kEnterKey, kEnterKey});
        EXPECT_TRUE(Chart());
        ASSERT_EQ(shots.pictures.size(), 1u);
        const ScreenPicture& told = shots.pictures[0];
        EXPECT_EQ(told.rows[9].substr(6, 50), " Line 3 of the history file Usr12345.PTS cannot be") << "told first";
        EXPECT_EQ(told.rows[10].substr(6, 61), " The chart and the table show the others: line 3 is left out.");
        // The cells lie row after row, 80 to a row, and count from 0: this one is row 10, column
        // 7.
        EXPECT_EQ(told.attributes[9 * 80 + 6], 0x4E) << "yellow on red";
        EXPECT_NE(GraphicsRow(24).find("'s  3 Latest Scores As Of"), std::string::npos) << GraphicsRow(24);
        EXPECT_EQ(Label(3), "  800 ") << "the highest of the three";
        EXPECT_EQ(session.settings.words, 5) << "the drill's own settings stay";
        EXPECT_EQ(Bytes(kHistoryFile), text);
        EXPECT_EQ(endSessionCalls, 0);

        // The second time in the session nothing is told: the chart shows at once.
        PressLater({kPictureKey, kEnterKey});
        // The session is kept from the first call, and with it the note that this file was told.
        // One Enter is enough now, as the chart's wait is the only one.
        EXPECT_TRUE(Chart());
        ASSERT_EQ(shots.pictures.size(), 2u);
        EXPECT_EQ(shots.pictures[1].rows[9].substr(6, 50), std::string(50, ' ')) << "taken at the chart's own wait";
    }
}

TEST_F(TrendChart, AMissingFileGivesUpTheChart) {
    PressLater({kEnterKey});
    EXPECT_FALSE(Chart());
    // The chart is given up, and the another-drill prompt takes its place; the scripted Enter
    // answers it.
    EXPECT_NE(RowText(9).find("Attention"), std::string::npos);
}

class LearningCurveIntro : public ResultsConsole {
protected:
    // Writes that many drills, each with a score of 100, since the text depends on their number.
    // Enter is scripted first because the screen waits for it.
    void Show(int records) {
        std::vector<long> scores(static_cast<size_t>(records), 100);
        Put(kHistoryFile, ScoreLines(scores));
        PressLater({kEnterKey});
        ShowLearningCurveIntro(session, kHistoryFile);
    }
};

TEST_F(LearningCurveIntro, TheTextTheNoticeAndItsHighlights) {
    Show(12);
    std::string title = "                 T H E    L E A R N I N G   C U R V E";
    // The box is 68 columns wide inside, from 7 to 74, so the title is filled up with blanks to
    // that width.
    title.resize(68, ' ');
    EXPECT_EQ(RowText(12).substr(6, 68), title);
    EXPECT_EQ(Attribute(11, 7), 0x5E);
    EXPECT_EQ(RowText(13).substr(6, 68), "  Press <Enter> for the Bar Chart representing your ten most recent ");
    EXPECT_EQ(RowText(18).substr(6, 17), "  ever higher.   ");
    EXPECT_EQ(Attribute(17, 7), 0x1C);
    int blinking = 0;
    // 0x9E is yellow on blue with the top bit set, which is the blink bit of a text attribute.
    for (int column = 7; column <= 74; ++column) blinking += Attribute(18, column) == 0x9E;
    EXPECT_GT(blinking, 5) << "two words blink in yellow";
    EXPECT_EQ(RowText(16).substr(8, 7), "Examora");
    EXPECT_EQ(Attribute(16, 10), 0x1E);
    EXPECT_EQ(Attribute(16, 11), 0x1E);
    EXPECT_EQ(Attribute(16, 9), 0x1C);
    int highlighted = 0;
    for (int column = 7; column <= 74; ++column) highlighted += Attribute(19, column) == 0x1E;
    EXPECT_EQ(highlighted, 2);
    // The shadow lies one column to the right of the box: the box takes columns 7 to 74 and the
    // shadow below it columns 8 to 75.
    EXPECT_EQ(RowText(22).substr(7, 68), std::string(68, '\xDF')) << "the shadow";
    EXPECT_EQ(CellAt(11, 75).character, 0xDC);
    EXPECT_EQ(RowText(23).substr(22, 35), ContinuePrompt);
}

TEST_F(LearningCurveIntro, TheCountReplacesTen) {
    Show(5);
    EXPECT_EQ(RowText(13).substr(53, 16), "your  5  most re");
    // The text starts at column 54 with "your" and two blanks, which puts the highlighted count at
    // column 60.
    EXPECT_EQ(Attribute(13, 60), 0x1E);
}

TEST_F(LearningCurveIntro, OneRecordIsTheFirstScore) {
    Show(1);
    EXPECT_EQ(RowText(13).substr(53, 21), "your  1st Examora    ");
    EXPECT_EQ(RowText(14).substr(6, 12), "  score.    ");
}

// The ways a history file comes to be damaged: told above the text with the
// lines left out, once in the session; the file never rewritten; the drills
// around the damage counted.
TEST_F(LearningCurveIntro, ADamagedFileIsToldOnceAboveTheText) {
    struct Case {
        const char* what;
        std::string text;
        const char* toldLine;
        const char* leftOut;
        const char* count;
    };
    const std::string two = ScoreLines({100, 200});
    const std::string one = ScoreLines({300});
    const Case cases[] = {
        {"NUL bytes", two + std::string("\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,\0\0,96\r\n", 45) + one,
         " Line 3 of the history file Usr12345.PTS cannot be read.",
         " The chart and the table show the others: line 3 is left out.", "your  3  most re"},
        {"a number out of range", ScoreLines({100}) + "\"ANN LEE\",\"03-15-94\",\"14:07\",99999,4,150,120,96\r\n",
         " Line 2 of the history file Usr12345.PTS cannot be read.",
         " The chart and the table show the others: line 2 is left out.", "your  1st Examor"},
        {"two lines cut short", two + "\"ANN LEE\",\"03-15-94\",\"14:0\r\n" + one + "\"ANN LEE\",\"03-1",
         " Lines 3 and 5 of the history file Usr12345.PTS cannot be read.",
         " The chart and the table show the others: these lines are left out.", "your  3  most re"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one file name, so without this the second case would count as already
        // told and show no notice.
        session.damagedFilesTold.clear();
        ClearScreen();
        Put(kHistoryFile, c.text);
        PressLater({kEnterKey});
        ShowLearningCurveIntro(session, kHistoryFile);
        EXPECT_EQ(RowText(5).substr(6, std::string(c.toldLine).size()), c.toldLine) << RowText(5);
        EXPECT_EQ(RowText(6).substr(6, std::string(c.leftOut).size()), c.leftOut) << RowText(6);
        EXPECT_EQ(RowText(7).substr(6, 35), " The file itself is left as it is. ");
        EXPECT_EQ(Attribute(5, 7), 0x4E) << "yellow on red";
        EXPECT_EQ(Bytes(kHistoryFile), c.text);
        EXPECT_EQ(RowText(12).substr(23, 8), "T H E   ") << "the text as always";
        EXPECT_EQ(RowText(13).substr(53, 16), c.count);

        // Removes the first notice, so that a blank row 5 afterwards means that it was not written
        // again.
        ClearScreen();
        PressLater({kEnterKey});
        ShowLearningCurveIntro(session, kHistoryFile);
        EXPECT_EQ(RowText(5), std::string(80, ' ')) << "told once";
    }

    // Lines ended by CR alone are lines all the same: nothing to tell.
    session.damagedFilesTold.clear();
    ClearScreen();
    Put(kHistoryFile,
        "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,5000,100\r\"ANN LEE\",\"03-16-94\",\"14:07\",20,4,150,5000,200\r");
    PressLater({kEnterKey});
    ShowLearningCurveIntro(session, kHistoryFile);
    // The list of told files was emptied before this call, so a blank row means that no damage was
    // found. The count of 2 below shows that the CR did separate the lines.
    EXPECT_EQ(RowText(5), std::string(80, ' '));
    EXPECT_EQ(RowText(13).substr(53, 16), "your  2  most re");
}

}  // namespace
}  // namespace tarvelin
