// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics table: header, 12-hour times, percentages in their colours,
// eighteen records a page, a damaged file and one that cannot be opened.
#include <gtest/gtest.h>

#include <string>

#include "results/results.h"
#include "tests/results/results_fixture.h"

namespace tarvelin {
namespace {

// Writes a history file, scripts the keys, shows the statistics table and reads the result from
// display page 1. The table is drawn there, and its text can still be read after the display has
// gone back to page 0. A run given too few keys ends in SimulationStalled at the wait it reached,
// which the paging tests use to look at a page while it is up. The session is shared with the
// drill, so the tests also check what the table leaves in it.
constexpr int kTablePage = 1;

class DrillStatistics : public ResultsConsole {
protected:
    // The counter is updated in place, so it can be read even when the run stalls. It ends one
    // above the number of records shown: 1 for an empty file, 9 for eight records.
    bool Show() { return ShowDrillStatistics(session, kHistoryFile, recordCounter); }
    std::string TableRow(int row) const { return RowText(row, kTablePage); }
    int recordCounter = 0;
};

TEST_F(DrillStatistics, HeaderUnderlinesAndFooter) {
    Put(kHistoryFile, "");
    PressLater({kEnterKey});
    EXPECT_TRUE(Show());
    EXPECT_EQ(TableRow(1).substr(22, 18), "  Number    Number");
    EXPECT_EQ(TableRow(1).substr(54, 23), "  Total Point Scores   ");
    EXPECT_EQ(Attribute(1, 55, kTablePage), 0x7E);
    EXPECT_EQ(TableRow(2).substr(4, 72), "Date       Time     Of Words  Of Choices    WPM   Perfect   Actual  Pct.");
    for (auto [first, last] :
         {std::pair{5, 12}, {16, 22}, {25, 32}, {35, 46}, {49, 51}, {55, 62}, {65, 70}, {73, 77}}) {
        SCOPED_TRACE(first);
        EXPECT_EQ(TableRow(3).substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)),
                  std::string(static_cast<size_t>(last - first + 1), '\xCD'));
        // The column before each underline must be blank, so that neighbouring headings keep
        // separate lines; first is counted from 1, hence the 2 taken off for the string index.
        EXPECT_EQ(TableRow(3)[static_cast<size_t>(first - 2)], ' ');
    }
    EXPECT_NE(TableRow(23).find("These are ANN LEE'S Drill Statistics."), std::string::npos);
    EXPECT_NE(TableRow(24).find("GO FOR THE GOLD!"), std::string::npos);
    EXPECT_NE(TableRow(25).find("ANN LEE! Press <Enter> To Continue"), std::string::npos);
    EXPECT_EQ(Attribute(25, 1, kTablePage), 0x4E) << "yellow on red";
    EXPECT_EQ(recordCounter, 1);
    EXPECT_EQ(machine.block->display.visiblePage, 0) << "page 0 again";
    EXPECT_EQ(machine.block->display.activePage, 0);
}

// Hours from 12 on lose 12 and get a P, so 14:07 becomes 2:07P and noon 0:00P; midnight stays
// 0:00A.
TEST_F(DrillStatistics, TimesOnTheTwelveHourClock) {
    struct TimeCase {
        const char* stored;
        int column;
        const char* shown;
    };
    const TimeCase cases[] = {
        {"14:07", 16, " 2:07P"}, {"09:05", 17, "9:05A"}, {"23:59", 15, " 11:59P"}, {"12:00", 16, " 0:00P"},
        {"00:00", 17, "0:00A"},  {"00:15", 17, "0:15A"}, {"13:05", 16, " 1:05P"},  {"10:30", 16, "10:30A"},
    };
    std::string lines;
    for (const TimeCase& c : cases) lines += HistoryLine("ANN LEE", "03-15-94", c.stored, 20, 4, 150, 120, 96);
    Put(kHistoryFile, lines);
    PressLater({kEnterKey});
    EXPECT_TRUE(Show());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TimeCase& c = cases[i];
        SCOPED_TRACE(c.stored);
        const std::string row = TableRow(4 + static_cast<int>(i));
        EXPECT_EQ(row.substr(4, 8), "03-15-94");
        // The field is columns 15 to 21 and each time ends in its last column. For 09:05, column
        // 17 gives 17 - 15 = 2 blanks before the five characters of 9:05A.
        EXPECT_EQ(row.substr(14, 7), std::string(static_cast<size_t>(c.column - 15), ' ') + c.shown);
        EXPECT_EQ(row.substr(23, 28), "    20           4       150");
    }
    EXPECT_EQ(recordCounter, 9);
}

// Unlike the drill's own rating, the table cuts the fraction off: 97 of 120 is 80.8 and shows 80.
// 29 of 50 and 29 of 100 must stay at 58 and 29, although 0.58 * 100 and 0.29 * 100 fall just
// below them in double arithmetic. A perfect score of 0 shows 0 percent.
TEST_F(DrillStatistics, PercentagesTruncatedAndColoured) {
    struct PercentCase {
        long perfect;
        long score;
        const char* shown;  // columns 55 to 77
        int attribute;
    };
    const PercentCase cases[] = {
        {120, 96, "   120       96    80% ", 0x76},    {120, 97, "   120       97    80% ", 0x76},
        {120, 119, "   120      119    99% ", 0x7F},   {120, 120, "   120      120   100% ", 0x7E},
        {120, 83, "   120       83    69% ", 0x70},    {0, 10, "     0       10     0% ", 0x70},
        {6000, 5999, " 6,000    5,999     0% ", 0x70}, {50, 29, "    50       29    58% ", 0x70},
        {100, 29, "   100       29    29% ", 0x70},    {120, 90, "   120       90    75% ", 0x71},
    };
    std::string lines;
    for (const PercentCase& c : cases)
        lines += HistoryLine("ANN LEE", "03-15-94", "14:07", 20, 4, 150, c.perfect, c.score);
    Put(kHistoryFile, lines);
    PressLater({kEnterKey});
    EXPECT_TRUE(Show());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].score);
        const int row = 4 + static_cast<int>(i);
        EXPECT_EQ(TableRow(row).substr(54, 23), cases[i].shown);
        EXPECT_EQ(Attribute(row, 73, kTablePage), cases[i].attribute);
        EXPECT_EQ(Attribute(row, 5, kTablePage), 0x1F) << "the date in bright white on blue";
    }
    // The table overwrites the session's ratio row by row; the last record, 90 of 120, leaves 75.
    EXPECT_EQ(session.scoreRatio, 75) << "the last record's percentage";
}

// The word count of each record is its own number, so a row tells which record it shows: row 4
// holds record 1 and row 21 record 18. Row 22 stays empty.
TEST_F(DrillStatistics, NineteenRecordsTakeTwoPages) {
    std::string lines;
    for (int i = 1; i <= 19; ++i) lines += HistoryLine("ANN LEE", "03-15-94", "14:07", i, 4, 150, 120, 96);
    Put(kHistoryFile, lines);

    // With no key to come the run stops at the first page's wait.
    EXPECT_THROW(Show(), SimulationStalled);
    for (int row = 4; row <= 21; ++row) EXPECT_EQ(TableRow(row).substr(26, 3), RightAligned(row - 3, 3));
    EXPECT_EQ(TableRow(22).substr(4, 70), std::string(70, ' '));
    EXPECT_EQ(machine.block->display.visiblePage, kTablePage);
}

// The one Enter leaves the first page, and the run stalls at the wait of the second. Row 5, where
// record 2 stood, must be blank again but keep the table's white on blue.
TEST_F(DrillStatistics, TheSecondPageHoldsTheNineteenth) {
    std::string lines;
    for (int i = 1; i <= 19; ++i) lines += HistoryLine("ANN LEE", "03-15-94", "14:07", i, 4, 150, 120, 96);
    Put(kHistoryFile, lines);
    PressLater({kEnterKey});
    EXPECT_THROW(Show(), SimulationStalled);
    EXPECT_EQ(TableRow(4).substr(26, 3), " 19");
    EXPECT_EQ(TableRow(5).substr(4, 70), std::string(70, ' '));
    EXPECT_EQ(Attribute(5, 10, kTablePage), 0x1F);
}

// The wait for a full page comes right after the eighteenth record, before the end of the file is
// noticed. Enter then clears the rows, no record follows, and the final wait comes on an empty
// table.
TEST_F(DrillStatistics, EighteenRecordsEndOnAnEmptyPage) {
    std::string lines;
    for (int i = 1; i <= 18; ++i) lines += HistoryLine("ANN LEE", "03-15-94", "14:07", i, 4, 150, 120, 96);
    Put(kHistoryFile, lines);
    PressLater({kEnterKey});
    EXPECT_THROW(Show(), SimulationStalled) << "stopped at the final wait";
    for (int row = 4; row <= 22; ++row) EXPECT_EQ(TableRow(row).substr(4, 74), std::string(74, ' ')) << row;
    EXPECT_EQ(recordCounter, 19);
}

// The middle line has a word for the speed, stops after five of its eight fields, or holds a score
// too large for a number. It is passed over without a row or a count, so the record after it moves
// up to row 5.
TEST_F(DrillStatistics, ADamagedFileShowsTheDrillsAroundTheDamageAndAMissingOneIsLeftAtOnce) {
    const std::string good = HistoryLine("ANN LEE", "03-15-94", "14:07", 20, 4, 150, 120, 96);
    const std::string after = HistoryLine("ANN LEE", "03-16-94", "09:30", 20, 4, 150, 120, 90);
    const std::string damaged[] = {
        good + "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,fast,120,96\r\n" + after,
        good + "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4\r\n" + after,
        good + "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,120,99999999999999999999\r\n" + after,
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        Put(kHistoryFile, text);
        // These values differ from the 20, 4, 150 and 120 in the file, so a record read into the
        // session's own settings would show.
        session.settings = DrillSettings{7, 3, 99};
        session.perfectScore = 777;
        PressLater({kEnterKey});
        EXPECT_TRUE(Show());
        EXPECT_EQ(recordCounter, 3) << "the drills before and after the damage";
        EXPECT_EQ(TableRow(4).substr(4, 8), "03-15-94");
        EXPECT_EQ(TableRow(5).substr(4, 8), "03-16-94");
        EXPECT_EQ(TableRow(6).substr(4, 74), std::string(74, ' '));
        EXPECT_EQ(Bytes(kHistoryFile), text);
        EXPECT_EQ(session.settings.words, 7) << "the session keeps its own drill";
        EXPECT_EQ(session.perfectScore, 777);
        EXPECT_EQ(machine.block->display.visiblePage, 0);
    }
    EXPECT_FALSE(ShowDrillStatistics(session, "UsrMissing.PTS", recordCounter)) << "no key is waited for";
}

}  // namespace
}  // namespace tarvelin
