// SPDX-License-Identifier: GPL-3.0-or-later
// The text screen on a simulated machine: cursor and text window, printing with
// its wrapping and scrolling rules, clearing, colours, modes, widths and pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/console/sim_fixture.h"

namespace tarvelin {
namespace {

// Drives the console's printing, cursor, colour, mode and page calls, then checks the result in
// the simulated machine's display block, so what was really stored is tested and not just what the
// calls report. FillRowsWithLetters writes its pattern straight into the cells, past the printing
// code, and a moved, blanked or untouched row then shows by its letter. Refused calls add their
// number to the recorded errors, which pile up within a test; a test compares the whole list, or
// clears it before starting a new count.
class Screen : public ErrorRecordingConsole {
protected:
    // Every row of page 0 holds its own letter, 'a' on row 1.
    void FillRowsWithLetters() {
        for (int r = 1; r <= 25; ++r) {
            // Only characters are set, so attributes stay as they were. Row 25 ends up as 'y',
            // since 'a' + 24 is 'y'.
            for (Cell& cell : machine.block->display.text[0].cells[r - 1])
                cell.character = static_cast<uint8_t>('a' + r - 1);
        }
    }
    // Uses the width in force at the moment of the call, so the same call gives a shorter row
    // after a change of width.
    std::string Full(char ch) const { return std::string(machine.block->display.width, ch); }
};

TEST_F(Screen, LocateKeepsToTheTextWindowAndRow25) {
    struct Case {
        int top, bottom, row, column;
        bool fails;
    };
    // Rows are limited by the window, but row 25 is accepted with any of these windows: with 2-23,
    // row 24 fails and row 25 does not. Columns run from 1 to 80.
    const Case cases[] = {
        {1, 24, 25, 1, false}, {2, 23, 24, 1, true},   {2, 23, 25, 80, false}, {2, 23, 1, 1, true},
        {2, 23, 2, 1, false},  {2, 23, 23, 80, false}, {1, 24, 10, 81, true},  {1, 24, 10, 0, true},
        {1, 24, 0, 1, true},   {1, 24, 26, 1, true},   {1, 25, 25, 80, false}, {1, 24, -5, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.top << "-" << c.bottom << " at " << c.row << "," << c.column);
        errors.clear();
        SetTextWindow(c.top, c.bottom);
        Locate(c.row, c.column);
        EXPECT_EQ(errors, c.fails ? std::vector<int>{5} : std::vector<int>{});
        // Setting the window puts the cursor at its top row, column 1, and a refused Locate leaves
        // it there. For window 2-23 and row 24 that means 2,1.
        EXPECT_EQ(CursorRow(), c.fails ? c.top : c.row);
        EXPECT_EQ(CursorColumn(), c.fails ? 1 : c.column);
    }
}

TEST_F(Screen, OmittedCoordinatesAreKept) {
    Locate(5, 7);
    Locate(9);
    EXPECT_EQ(CursorRow(), 9);
    EXPECT_EQ(CursorColumn(), 7);
    Locate(kKeep, 3);
    EXPECT_EQ(CursorRow(), 9);
    EXPECT_EQ(CursorColumn(), 3);
}

TEST_F(Screen, ClearingOperationsBlankTheirRowsInTheCurrentColours) {
    struct Case {
        void (*clear)();
        std::vector<int> blankRows;
    };
    std::vector<int> window;
    for (int r = 2; r <= 23; ++r) window.push_back(r);
    std::vector<int> windowAnd25 = window;
    windowAnd25.push_back(25);
    std::vector<int> all;
    for (int r = 1; r <= 25; ++r) all.push_back(r);
    // With window 2-23, row 24 belongs to neither of the first two lists and must keep its 'x';
    // only the full clear takes rows 1 and 24 as well.
    const Case cases[] = {{ClearWindowAndBottomRow, windowAnd25}, {ClearTextWindow, window}, {ClearScreen, all}};
    for (const Case& c : cases) {
        // Filled again on each pass, because the clear before it has blanked rows that this one
        // may have to leave alone.
        FillRowsWithLetters();
        SetTextWindow(2, 23);
        SetColour(14, 1);
        Locate(10, 10);
        c.clear();
        for (int r = 1; r <= 25; ++r) {
            SCOPED_TRACE(testing::Message() << "row " << r);
            bool blank = std::find(c.blankRows.begin(), c.blankRows.end(), r) != c.blankRows.end();
            EXPECT_EQ(RowText(r), Full(blank ? ' ' : static_cast<char>('a' + r - 1)));
            if (blank) {
                // Background 1 in the high half and foreground 14 in the low half give 0x1E.
                // Looking at column 80 shows that the colour reaches the end of the row.
                EXPECT_EQ(CellAt(r, 80).attribute, 0x1E);
            }
        }
        // The cursor was moved to 10,10 first, so this proves that each clear brings it home. Home
        // is the window's top row, even after the whole screen is cleared.
        EXPECT_EQ(CursorRow(), 2);
        EXPECT_EQ(CursorColumn(), 1);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Screen, AnItemThatDoesNotFitMovesToTheNextRowFirst) {
    Locate(1, 75);
    // Eight characters from column 75 would end at column 82, so the whole item moves and row 1
    // stays blank.
    PrintText("abcdefgh");
    EXPECT_EQ(RowText(1), Full(' '));
    EXPECT_EQ(RowText(2).substr(0, 9), "abcdefgh ");
    EXPECT_EQ(CursorColumn(), 9);

    // From column 1 a long item simply runs on.
    Locate(5, 1);
    PrintText(std::string(100, 'x'));
    // The 100 characters split as 80 on row 5 and 20 on row 6.
    EXPECT_EQ(RowText(5), Full('x'));
    EXPECT_EQ(RowText(6).substr(0, 21), std::string(20, 'x') + " ");

    // A number is one item with its trailing blank.
    Locate(8, 78);
    // The text is " 123 ", five characters with the leading blank, and from column 78 it would end
    // at column 82.
    PrintNumber(123);
    EXPECT_EQ(RowText(9).substr(0, 5), " 123 ");
}

TEST_F(Screen, TheLastColumnLeavesTheCursorPastTheEnd) {
    Locate(3, 79);
    PrintText("ab");
    EXPECT_EQ(CursorRow(), 3);
    // Both characters fit, in columns 79 and 80. The reported column stays at 80 while the wrap is
    // pending; the next character carries it out.
    EXPECT_EQ(CursorColumn(), 80);
    PrintText("c");
    EXPECT_EQ(CellAt(4, 1).character, 'c');
    EXPECT_EQ(CursorRow(), 4);

    // A line end from past the end moves on one row only.
    Locate(6, 79);
    PrintLine("yz");
    // The pending wrap and the line end count as one move. Taken separately they would leave the
    // cursor on row 8.
    EXPECT_EQ(CursorRow(), 7);
    EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(Screen, AFullWidthLineOnRow25DoesNotScroll) {
    FillRowsWithLetters();
    // Row 25 lies below the window in the first pass and inside it in the second. Neither pass may
    // scroll, since filling column 80 leaves the wrap pending.
    for (int bottom : {24, 25}) {
        SetTextWindow(1, bottom);
        Locate(25, 1);
        PrintText(std::string(80, 'z'));
        EXPECT_EQ(RowText(1), Full('a')) << "window 1-" << bottom;
        EXPECT_EQ(RowText(25), Full('z'));
    }
    // One more character in a window that holds row 25 scrolls it.
    PrintText("!");
    // The window is still 1-25 from the last pass, so the pending wrap scrolls all rows: 'b' comes
    // up to row 1 and the row of 'z' goes to row 24.
    EXPECT_EQ(RowText(1), Full('b'));
    EXPECT_EQ(RowText(24), Full('z'));
    EXPECT_EQ(RowText(25).substr(0, 2), "! ");
}

TEST_F(Screen, ALineEndOnRow25BelowTheWindowStaysOnRow25) {
    FillRowsWithLetters();
    Locate(25, 1);
    PrintLine("end");
    EXPECT_EQ(CursorRow(), 25);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(RowText(1), Full('a'));
}

TEST_F(Screen, ScrollingMovesOnlyTheWindowAndBlanksItsBottomRow) {
    FillRowsWithLetters();
    SetTextWindow(2, 23);
    Locate(23, 1);
    SetColour(7, 4);
    // Row 23 already holds 'w', so printing "w" changes no letter there and row 22 can be compared
    // with a full row of 'w' after the scroll.
    PrintLine("w");
    EXPECT_EQ(RowText(1), Full('a'));
    EXPECT_EQ(RowText(2), Full('c'));
    EXPECT_EQ(RowText(21), Full('v'));
    EXPECT_EQ(RowText(22), Full('w'));
    EXPECT_EQ(RowText(23), Full(' '));
    // The new blank row takes the colours set just before the scroll: background 4 and foreground
    // 7 give 0x47.
    EXPECT_EQ(CellAt(23, 40).attribute, 0x47);
    EXPECT_EQ(RowText(24), Full('x'));
    EXPECT_EQ(RowText(25), Full('y'));
    EXPECT_EQ(CursorRow(), 23);
}

TEST_F(Screen, ColoursMakeTheAttributeAndOutOfRangeColoursFail) {
    struct Case {
        int foreground, background, attribute;
    };
    // A foreground from 16 up sets the blink bit: 30 is 14 + 16, so 30 on 1 gives 0x80 + 0x10 +
    // 0x0E = 0x9E. Backgrounds 8 to 15 are accepted but lose their high bit, so 9 is stored as 1.
    const Case cases[] = {{7, 0, 0x07}, {14, 1, 0x1E}, {30, 1, 0x9E}, {15, 9, 0x1F}, {16, 0, 0x80}, {31, 15, 0xFF}};
    for (const Case& c : cases) {
        SetColour(c.foreground, c.background);
        Locate(1, 1);
        PrintText("x");
        EXPECT_EQ(CellAttribute(1, 1), c.attribute) << c.foreground << " on " << c.background;
    }
    SetColour(14, 1);
    for (auto [foreground, background] : {std::pair{32, 0}, {-2, 0}, {7, 16}, {7, -3}})
        SetColour(foreground, background);
    EXPECT_EQ(errors, (std::vector<int>{5, 5, 5, 5}));
    // Foreground 14 dates from before the four refused calls, so the 0x4E below would differ if
    // one of them had changed it.
    SetColour(kKeep, 4);
    Locate(1, 1);
    PrintText("x");
    EXPECT_EQ(CellAttribute(1, 1), 0x4E) << "failed calls change nothing, an omitted colour is kept";
}

// A saved cell is written again as it stood, blinking too.
TEST_F(Screen, ACellsAttributeGivesBackTheColoursItWasWrittenIn) {
    for (int foreground = Black; foreground <= BrightWhite + kBlink; ++foreground) {
        // Stops at White because higher backgrounds are stored as the lower eight, and could not
        // be read back as they were given.
        for (int background = Black; background <= White; ++background) {
            SetColour(foreground, background);
            Locate(1, 1);
            PrintText("x");
            const ColourPair read = AttributeColours(CellAttribute(1, 1));
            EXPECT_EQ(read.foreground, foreground) << foreground << " on " << background;
            EXPECT_EQ(read.background, background) << foreground << " on " << background;
        }
    }
}

TEST_F(Screen, CellsOutsideTheScreenFail) {
    CellAttribute(0, 1);
    CellCharacter(26, 1);
    CellAttribute(1, 81);
    EXPECT_EQ(errors, (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(CellCharacter(25, 80), ' ');
}

TEST_F(Screen, CursorShapeAndVisibility) {
    SetCursor(CursorVisibility::Visible, 0, 7);
    EXPECT_EQ(machine.block->display.cursorStart, 0);
    EXPECT_EQ(machine.block->display.cursorStop, 7);
    // Leaving out the shape keeps it, so the stop line is still 7.
    SetCursor(CursorVisibility::Hidden);
    EXPECT_EQ(machine.block->display.cursorVisible, 0);
    EXPECT_EQ(machine.block->display.cursorStop, 7);
    SetCursor(CursorVisibility::Visible, 32, 0);
    EXPECT_EQ(errors, std::vector<int>{5});
    // The refused call asked for a visible cursor, yet it stays hidden: a bad shape stops the
    // whole call.
    EXPECT_EQ(machine.block->display.cursorVisible, 0);
}

TEST_F(Screen, WritesGoToTheActivePageAndPagesCopy) {
    SetScreenMode(ScreenMode::Keep, 1, 0);
    Locate(3, 3);
    PrintText("one");
    // CellCharacter reads the active page, as printing writes to it; the two checks after this
    // name their page to tell 1 from 0.
    EXPECT_EQ(CellCharacter(3, 3), 'o');
    EXPECT_EQ(CellAt(3, 3, 1).character, 'o');
    EXPECT_EQ(CellAt(3, 3, 0).character, ' ');
    CopyPage(1, 3);
    EXPECT_EQ(RowText(3, 3), RowText(3, 1));
    SetScreenMode(ScreenMode::Keep, 8);
    CopyPage(0, 8);
    EXPECT_EQ(errors, (std::vector<int>{5, 5}));
    EXPECT_EQ(machine.block->display.activePage, 1);
}

TEST_F(Screen, OnlyARealModeChangeClearsAndResetsTheWindow) {
    FillRowsWithLetters();
    SetTextWindow(2, 10);
    SetScreenMode(ScreenMode::Text, 0, 0);
    EXPECT_EQ(RowText(5), Full('e'));
    Locate(24, 1);
    // Row 24 is refused only because window 2-10 is still in force, so the error shows that asking
    // for the current mode reset nothing.
    EXPECT_EQ(errors, std::vector<int>{5}) << "the window is still 2-10";

    errors.clear();
    CopyPage(0, 3);
    SetScreenMode(ScreenMode::Graphics, 0, 0);
    SetScreenMode(ScreenMode::Text, 0, 0);
    EXPECT_EQ(RowText(5), Full(' '));
    EXPECT_EQ(RowText(5, 3), Full('e')) << "a saved page survives the graphics mode";
    // Row 24 is accepted now that the mode change has reset the window. The three errors below all
    // come from the bad windows: top 0, top below bottom, bottom 26.
    Locate(24, 1);
    Locate(25, 1);
    SetTextWindow(0, 5);
    SetTextWindow(6, 5);
    SetTextWindow(1, 26);
    EXPECT_EQ(errors, (std::vector<int>{5, 5, 5}));
}

TEST_F(Screen, FortyColumnText) {
    FillRowsWithLetters();
    SetTextWidth(40);
    EXPECT_EQ(machine.block->display.width, 40);
    EXPECT_EQ(RowText(1), std::string(40, ' '));
    PrintText(std::string(45, 'k'));
    EXPECT_EQ(RowText(1), std::string(40, 'k'));
    EXPECT_EQ(RowText(2).substr(0, 6), "kkkkk ");
    // Three characters from column 39 would end at 41, so the rule for items that do not fit
    // follows the new width.
    Locate(3, 39);
    PrintText("abc");
    EXPECT_EQ(RowText(4).substr(0, 3), "abc");
    Locate(1, 41);
    SetTextWidth(60);
    EXPECT_EQ(errors, (std::vector<int>{5, 5}));

    // The width in force changes nothing.
    SetTextWidth(40);
    // The row of 'k' would be blank if asking for the present width cleared the screen as a real
    // change does.
    EXPECT_EQ(RowText(1), std::string(40, 'k'));
}

TEST_F(Screen, EveryOperationThatShowsSomethingTellsThePresenter) {
    uint32_t before = machine.block->changes.load();
    PrintText("x");
    EXPECT_GT(machine.block->changes.load(), before);
}

TEST_F(Screen, ChangesHeldTogetherAreAnnouncedOnceWhenTheOutermostHoldEnds) {
    const auto changes = [&] { return machine.block->changes.load(); };
    const uint32_t start = changes();
    {
        ScreenChangesTogether outer;
        Locate(3, 1);
        PrintText("one");
        {
            ScreenChangesTogether inner;
            Locate(5, 7);
        }
        // The end of the inner hold must not announce, or the presenter could show a half-drawn
        // screen.
        EXPECT_EQ(changes(), start) << "nothing announced while the outer hold lives";
        SetColour(14, 1);
        PrintText("two");
    }
    EXPECT_EQ(changes(), start + 1);
    EXPECT_EQ(RowText(3).substr(0, 3), "one");
    { ScreenChangesTogether nothing; }
    EXPECT_EQ(changes(), start + 1) << "a hold without changes announces none";
    PrintText("three");
    EXPECT_GT(changes(), start + 1) << "unheld changes are announced at once";
    EXPECT_TRUE(errors.empty());
}

// The screen stands as drawn while the program waits: a wait shows it, and
// what follows the wait waits for the end of the hold.
TEST_F(Screen, AWaitInsideAHoldShowsWhatWasDrawnUpToIt) {
    const auto changes = [&] { return machine.block->changes.load(); };
    const uint32_t start = changes();
    {
        ScreenChangesTogether hold;
        PrintText("one");
        SleepSeconds(0.1);
        EXPECT_EQ(changes(), start + 1);
        SleepSeconds(0.1);
        EXPECT_EQ(changes(), start + 1) << "nothing new drawn, nothing announced";
        PrintText("two");
        // The wait announced only what came before it. The hold is still in force, so "two" is
        // counted when it ends, which makes two announcements in all.
        EXPECT_EQ(changes(), start + 1);
    }
    EXPECT_EQ(changes(), start + 2);
}

}  // namespace
}  // namespace tarvelin
