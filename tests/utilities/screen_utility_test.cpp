// SPDX-License-Identifier: GPL-3.0-or-later
// fla's command lines on the simulated machine: the history-file listing in rows
// 5 to 24, a missing screen, names matched without regard to case, the hold.
#include <gtest/gtest.h>

#include <string>

#include "tests/console/scratch_folder.h"
#include "utilities/fla/screen_utility.h"

namespace tarvelin {
namespace {

// Runs fla's commands in a scratch folder and compares the screen with the '~' that filled it
// beforehand, so a cell the command left alone can be told from one it blanked. The history
// listing is tested for its contents, its paging and its prompt, and screen files for how they are
// found, reported missing and held. Keys are queued before a run, because the command reads them
// while it is running. Elapsed time is read from the simulated clock, which makes exact
// comparisons possible.
class ScreenUtilityTest : public ScratchFolderConsole {
protected:
    ScreenUtilityTest() {
        for (int r = 0; r < 25; ++r) {
            for (Cell& cell : machine.block->display.text[0].cells[r]) cell = Cell{'~', 0x07};
        }
    }
    // Rows and columns count from 1, as on the screen, while substr counts from 0.
    std::string At(int row, int column, size_t length) const { return RowText(row).substr(column - 1, length); }
    // Compares characters only, so a change of colour alone would not be noticed.
    bool RowUntouched(int row) const { return RowText(row) == std::string(80, '~'); }
};

TEST_F(ScreenUtilityTest, ShoListsEachHistoryFileWithItsUserDrillsAndLastDate) {
    Put("Usr10001.PTS",
        "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,120,96\r\n"
        "\"ANN LEE\",\"03-16-94\",\"09:05\",20,4,150,120,100\r\n"
        "\"ANN LEE\",\"03-17-94\",\"18:30\",25,10,100,250,200\r\n");
    // The lower-case ending and the upper-case ones above must both match the pattern.
    Put("Usr20002.pts", "\"NO_NAME\",\"01-02-26\",\"08:00\",5,2,20,2,2\r\n");
    Put("Usr12345.PTS", "");                                        // a new user: no drill yet
    Put("Usr15555.PTS", "\"BOB\",\"03-01-26\",\"10:00\",5,2\r\n");  // ends inside its record
    // Its contents have the layout of a drill record, so only its name can keep it out of the
    // listing.
    Put("notes.txt", "\"not\",\"a\",\"history\",1,2,3,4,5\r\n");

    EXPECT_EQ(RunScreenUtility({"sho", "*.pts"}), 0) << "it fits: the caller waits for the Enter";

    EXPECT_EQ(At(6, 4, 12), "History file");
    EXPECT_EQ(At(6, 19, 4), "User");
    EXPECT_EQ(At(6, 47, 6), "Drills");
    EXPECT_EQ(At(6, 57, 10), "Last drill");
    struct Line {
        int row;
        const char* file;
        const char* user;
        const char* drills;  // columns 47 to 52
        const char* last;
    };
    // The rows follow the order of the file names, not the order in which the files were written.
    // Drills counts the records and the date comes from the last one. The file cut short shows
    // neither BOB nor a drill, yet keeps its row.
    for (Line line : {Line{8, "Usr10001.PTS", "ANN LEE        ", "     3", "03-17-94  18:30"},
                      Line{9, "Usr12345.PTS", "(no drills yet)", "     0", "               "},
                      Line{10, "Usr15555.PTS", "               ", "     0", "(unreadable)   "},
                      Line{11, "Usr20002.pts", "NO_NAME        ", "     1", "01-02-26  08:00"}}) {
        EXPECT_EQ(At(line.row, 4, 12), line.file) << line.row;
        EXPECT_EQ(At(line.row, 19, 15), line.user) << line.row;
        EXPECT_EQ(At(line.row, 47, 6), line.drills) << line.row;
        EXPECT_EQ(At(line.row, 57, 15), line.last) << line.row;
    }
    EXPECT_EQ(At(12, 1, 80), std::string(80, ' '));  // notes.txt is not listed
    EXPECT_EQ(At(24, 4, 16), "4 history files.");
    EXPECT_EQ(CellAt(8, 19).attribute >> 4, 1);  // on the caller's blue
    for (int row : {1, 2, 3, 4, 25}) EXPECT_TRUE(RowUntouched(row)) << row;
}

// With 17 files and 15 rows, firstShown can be 2 at most. Files 2 to 16 then fill rows 8 to 22,
// and the count line reads "3 to 17 shown."
struct PagingCase {
    std::vector<KeyEvent> keys;  // before Enter
    int firstShown;              // the file on row 8, counted from 0
};

TEST_F(ScreenUtilityTest, ShoPagesThroughMoreFilesThanFitUntilEnter) {
    for (int i = 0; i < 17; ++i) {
        // Adding 1000 keeps the number four digits long, so the order by name is also the order by
        // number.
        Put("Usr1" + std::to_string(1000 + i) + ".PTS",
            "\"USER " + std::to_string(i) + "\",\"03-22-26\",\"09:00\",5,2,20,2,2\r\n");
    }
    const KeyEvent up = Key(0, 72, kKeyExtended), down = Key(0, 80, kKeyExtended);
    const KeyEvent pageUp = Key(0, 73, kKeyExtended), pageDown = Key(0, 81, kKeyExtended);
    const KeyEvent home = Key(0, 71, kKeyExtended), end = Key(0, 79, kKeyExtended);
    const PagingCase cases[] = {
        {{}, 0},
        {{pageDown}, 2},                // a page down stops at the last file
        {{down, down, down, down}, 2},  // so do the arrows
        {{end, up}, 1},
        {{pageDown, pageUp}, 0},
        {{end, home}, 0},
        {{Key('P', 0)}, 0},  // a typed P is not Down
    };
    // The cases share one machine and its screen is not refilled between them, so each run has to
    // start again at the first file, whatever the last one left showing.
    for (const PagingCase& c : cases) {
        std::vector<KeyEvent> keys = c.keys;
        keys.push_back(Key('\r', 28));
        Press(keys);
        EXPECT_EQ(RunScreenUtility({"sho", "*.pts"}), kListingEndedByTheUser)
            << "the Enter that ended it is the caller's too";
        const std::string first = "Usr1" + std::to_string(1000 + c.firstShown) + ".PTS";
        const std::string last = "Usr1" + std::to_string(1014 + c.firstShown) + ".PTS";
        EXPECT_EQ(At(8, 4, 12), first) << c.keys.size();
        EXPECT_EQ(At(22, 4, 12), last) << c.keys.size();
        const std::string count = "17 history files, " + std::to_string(c.firstShown + 1) + " to " +
                                  std::to_string(c.firstShown + 15) + " shown.";
        // The whole row is compared, 3 blanks and 77 columns, so a leftover piece of the key hint
        // would fail the test.
        EXPECT_EQ(RowText(24), "   " + count + std::string(77 - count.size(), ' ')) << "no key hint once done";
    }
    EXPECT_TRUE(RowUntouched(25)) << "row 25 is the caller's";
}

TEST_F(ScreenUtilityTest, ShoSaysWhichKeysPageWhileItWaits) {
    // Sixteen files are one more than fit, which is enough to make the listing wait and lets a
    // single Down reach the end.
    for (int i = 0; i < 16; ++i) Put("Usr1" + std::to_string(1000 + i) + ".PTS", "");
    Press({Key(0, 80, kKeyExtended)});
    // No Enter is queued, so the listing runs out of keys while waiting and the simulation throws.
    // That leaves the screen as the user sees it during the wait, with the hint still on row 24.
    EXPECT_THROW(RunScreenUtility({"sho", "*.pts"}), SimulationStalled);
    EXPECT_EQ(At(8, 4, 12), "Usr11001.PTS");
    EXPECT_EQ(At(24, 4, 67), "16 history files, 2 to 16 shown.  PgUp PgDn \x18 \x19: more   Enter: done");
}

TEST_F(ScreenUtilityTest, ShoWithNoHistoryFilesSaysSo) {
    RunScreenUtility({"sho", "*.pts"});
    EXPECT_EQ(At(8, 4, 29), "No history files match *.pts.");
}

TEST_F(ScreenUtilityTest, AScreenIsFoundWithoutRegardToCaseAndATrailingBlank) {
    // Only the cell at row 2, column 2 is drawn, so the '~' on both sides must survive.
    Put("Flip.COM", "\x1b[2;2HF\x1a");
    RunScreenUtility({"flip.COM "});
    EXPECT_EQ(At(2, 1, 3), "~F~");
}

TEST_F(ScreenUtilityTest, AMissingScreenIsOneLineOnTheCursorRow) {
    // This file exists and would put an X on row 2 if the folder in the name were followed.
    Put("sub/INNER.COM", "\x1b[2;2HX");
    for (const char* name : {"NOSUCH.COM", "sub/INNER.COM", "../INNER.COM"}) {
        // The cursor starts in column 30, yet the message must begin in column 1 of that row.
        Locate(7, 30);
        RunScreenUtility({name});
        EXPECT_EQ(RowText(7).substr(0, 26 + std::string(name).size()),
                  std::string("fla: no screen file named ") + name);
        EXPECT_TRUE(RowUntouched(6));
        EXPECT_TRUE(RowUntouched(8));
        EXPECT_TRUE(RowUntouched(2)) << name;  // nothing from outside the current folder
    }
}

TEST_F(ScreenUtilityTest, ScreensTheCallerCoversAtOnceStayAMomentUnlessAKeyComes) {
    Put("L", "\x1b[1;1HL");
    Put("HELP1.COM", "\x1b[1;2HH");
    int64_t start = machine.link->NowMicros();
    RunScreenUtility({"l"});
    // Exact equality holds because the simulated clock moves on only for the hold, not for the
    // drawing. Asking for "l" also shows that the hold does not depend on the case of the name.
    EXPECT_EQ(machine.link->NowMicros() - start, static_cast<int64_t>(HoldSeconds("L") * 1e6));
    EXPECT_GT(HoldSeconds("L"), 0);

    start = machine.link->NowMicros();
    // The key is already waiting when the screen is drawn, so the hold ends before the clock
    // moves.
    Press({Key(' ', 57)});
    RunScreenUtility({"L"});
    EXPECT_EQ(machine.link->NowMicros(), start);
    EXPECT_EQ(ReadKey(), "");  // the key that ended the wait was taken

    // No key is queued now, so a hold would show as a later time. The L in column 1 is left from
    // the screen before, as HELP1.COM draws only column 2.
    RunScreenUtility({"HELP1.COM"});  // the caller waits for its own key
    EXPECT_EQ(machine.link->NowMicros(), start);
    EXPECT_EQ(At(1, 1, 2), "LH");
}

}  // namespace
}  // namespace tarvelin
