// SPDX-License-Identifier: GPL-3.0-or-later
// The screen kit on a simulated machine.
#include "console/screen_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "tests/console/sim_fixture.h"

namespace tarvelin {
namespace {

// Checks the screen kit by its visible results: cells and attributes on the simulated display, the
// cursor, the keys left over and the error numbers recorded in errors. Drawing tests call a
// routine and then read rows back with RowText or single cells with CellAt. Keyboard tests script
// keys for a later machine time through PressLater before they call a routine that blocks, since
// nothing can be typed once it waits. An attribute byte holds the foreground in its low four bits,
// the background in the next three and blinking in the top one.
class ScreenKit : public ErrorRecordingConsole {
protected:
    // Keys pressed later, each batch a little after the one before (more than a
    // clock tick, which an empty ReadKey in a polling loop may let pass).
    void PressLater(const std::vector<std::vector<KeyEvent>>& batches) {
        int64_t at = machine.link->NowMicros();
        for (const auto& batch : batches) {
            at += 100000;
            // Keys of one batch share a moment and so lie in the buffer together, while the next
            // batch comes 100000 us later. Tests of flushing depend on this difference.
            for (const KeyEvent& key : batch) machine.link->Script({{at, key}});
        }
    }
};

KeyEvent Typed(char ch, int scan) { return Key(ch, scan); }
KeyEvent Capital(char ch, int scan) { return Key(ch, scan, 0, kShiftLeft); }

TEST(ContinuePromptText, Is35CharactersBetweenTheTriangles) {
    EXPECT_EQ(ContinuePrompt.size(), 35u);
    EXPECT_EQ(ContinuePrompt.front(), '\x10');
    EXPECT_EQ(ContinuePrompt.back(), '\x11');
    EXPECT_EQ(ContinuePrompt.substr(1, 33), " Press <Enter> To Continue . . . ");
}

// The column is (80 - length) / 2, halves rounded to the even number, plus 1. Length 35 gives
// 22.5, then 22, so column 23; length 5 gives 37.5, then 38, so column 39. PrintCentredLeft leaves
// out the plus 1 and starts one column further left.
TEST_F(ScreenKit, CentringRoundsHalvesToEven) {
    struct Case {
        size_t length;
        int column;
        int leftColumn;  // 0: no such column
    };
    const Case cases[] = {{35, 23, 22}, {34, 24, 23}, {36, 23, 22}, {1, 41, 40}, {3, 39, 38}, {5, 39, 38},
                          {68, 7, 6},   {62, 10, 9},  {54, 14, 13}, {80, 1, 0},  {81, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length);
        std::string text(c.length, 'x');
        ClearScreen();
        PrintCentred(5, text);
        EXPECT_EQ(RowText(5).find('x') + 1, static_cast<size_t>(c.column));
        if (c.length <= 80) {
            EXPECT_EQ(CursorRow(), 5);
            // Text that ends in column 80 leaves the cursor there, not in column 81 or on the next
            // row.
            EXPECT_EQ(CursorColumn(), std::min<int>(c.column + static_cast<int>(c.length), 80));
        } else {
            EXPECT_EQ(RowText(6).substr(0, 2), "x ") << "the 81st character runs onto the next row";
        }
        if (c.leftColumn == 0) continue;
        ClearScreen();
        PrintCentredLeft(7, text);
        EXPECT_EQ(RowText(7).find('x') + 1, static_cast<size_t>(c.leftColumn));
    }
    // Checked before the deliberate failure below, so that the error 5 found afterwards can come
    // from that call alone.
    EXPECT_TRUE(errors.empty());
    PrintCentredLeft(7, std::string(80, 'x'));
    EXPECT_EQ(errors, std::vector<int>{5}) << "column 0 is outside the row";
}

TEST_F(ScreenKit, ReadMenuKeyFiltersKeys) {
    struct Case {
        const char* name;
        std::vector<std::vector<KeyEvent>> batches;
        KeyPress key;
    };
    // The capitals matter because a letter's code can equal the second byte of an extended key: K
    // is 75, the code of Left, and V is 86, that of Shift+F3. Likewise Alt+B has scan code 48, the
    // character code of the digit 0. In the case for ; the 7 shares its batch and is thrown away,
    // while the 2 arrives later and is returned.
    const Case cases[] = {
        {"digit", {{Typed('5', 6)}}, KeyPress::Typed('5')},
        {"F10", {{kF10Key}}, Keys::F10},
        {"Up", {{kUpKey}}, Keys::Up},
        {"K arrives as Left", {{Capital('K', 37)}}, Keys::Left},
        {"V arrives as Shift+F3", {{Capital('V', 47)}}, Keys::ShiftF3},
        {"Alt+B, scan code 48, arrives as 0", {{Key(0, 48, 0, kShiftAlt)}}, KeyPress::Typed('0')},
        {"Ctrl+A", {{Key(1, 30, 0, kShiftCtrl)}}, Keys::CtrlA},
        {"A is lowered, not F7, and not taken", {{Capital('A', 30)}, {Typed('1', 2)}}, KeyPress::Typed('1')},
        {"H is lowered, never Up", {{Capital('H', 35)}, {kEnterKey}}, Keys::Enter},
        {"a key outside the table waits for the next",
         {{Typed('x', 45)}, {kEscKey}, {Typed('0', 11)}},
         KeyPress::Typed('0')},
        {"; flushes what came with it", {{Typed(';', 39), Typed('7', 8)}, {Typed('2', 3)}}, KeyPress::Typed('2')},
        {"= and ? likewise", {{Typed('=', 13)}, {Typed('?', 53)}, {kUpKey}}, Keys::Up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 9 would be an acceptable answer, so a call that failed to flush first would return it at
        // once and fail the case.
        Press({Typed('9', 10)});  // typed before the call: flushed
        PressLater(c.batches);
        EXPECT_EQ(ReadMenuKey([] { FAIL() << "ended"; }), c.key);
        // Clears whatever a case left unread, so that it cannot answer the next one.
        FlushKeys();
    }
}

TEST_F(ScreenKit, QEndsTheProgramByTheGivenProcedure) {
    // A type known only to this test, so catching it proves that the exception came from the end
    // procedure and passed through ReadMenuKey unchanged.
    struct Ended {};
    PressLater({{Typed('q', 16)}});
    EXPECT_THROW(ReadMenuKey([] { throw Ended{}; }), Ended);

    // An end procedure that comes back still ends the program.
    int called = 0;
    PressLater({{Typed('q', 16)}});
    EXPECT_THROW(ReadMenuKey([&] { ++called; }), ProgramEnded);
    EXPECT_EQ(called, 1);
}

// The first Enter is typed before the call and must be flushed, or the wait would end on it. The
// later keys arrive together: those before Enter are consumed, and z must still be readable, so
// nothing is flushed after Enter.
TEST_F(ScreenKit, WaitForEnterTakesOnlyAnEnterTypedAfterTheCall) {
    Press({kEnterKey, Typed('a', 30)});
    PressLater({{kSpaceKey, kEscKey, kUpKey, kEnterKey, Typed('z', 44)}});
    WaitForEnter();
    EXPECT_EQ(ReadKey(), "z");
}

TEST_F(ScreenKit, ForAReaderTheFocusIsNamedForOneWaitAndGoesWithItsKey) {
    // A reference to the live display, so each check below sees the focus as it stands at that
    // moment.
    const Display& d = machine.block->display;
    SetFocus(5, 7);
    EXPECT_EQ(d.focusRow, 0) << "without a reader nothing is named";

    SetScreenReaderMode(true);
    SetFocus(5, 7);
    EXPECT_EQ(std::pair(int(d.focusRow), int(d.focusColumn)), std::pair(5, 7));
    PressLater({{kSpaceKey}});
    WaitForKey();
    EXPECT_EQ(d.focusRow, 0) << "the key answered that wait";

    PrintAt(3, 1, "Enter");
    PrintAt(20, 10, "Press <Enter> To Continue");
    PrintAt(25, 1, "Then <Enter> or");
    EXPECT_TRUE(FocusOnText("Enter"));
    EXPECT_EQ(std::pair(int(d.focusRow), int(d.focusColumn)), std::pair(25, 7)) << "the lowest place";
    EXPECT_FALSE(FocusOnText("Esc"));

    // The prompt's key, not the key bar's; named again after each key that is
    // not the one waited for.
    std::vector<int> seen;
    // Samples the focus every 0.05 seconds while WaitForEnter blocks, packed as row * 100 +
    // column. The prompt starts in column 10 of row 20 and its word Enter in column 17, hence
    // 2017. The space arrives at 0.1 seconds and Enter at 0.2, so samples fall on both sides of
    // the wrong key.
    OnTimer(0.05, [&] { seen.push_back(d.focusRow * 100 + d.focusColumn); });
    SetTimerTrap(TrapState::On);
    PressLater({{kSpaceKey}, {kEnterKey}});
    WaitForEnter();
    SetTimerTrap(TrapState::Off);
    ASSERT_FALSE(seen.empty());
    for (int focus : seen) EXPECT_EQ(focus, 2017);
    EXPECT_EQ(d.focusRow, 0);

    // Row 26 lies below the screen. The list holding this one error also shows that the steps
    // before raised none.
    SetFocus(26, 1);
    EXPECT_EQ(errors, std::vector<int>{5});
}

TEST_F(ScreenKit, WaitForKeyReturnsOneOrTwoCharacters) {
    PressLater({{kUpKey}, {Typed('b', 48)}});
    EXPECT_EQ(WaitForKey(), Keys::Up);
    EXPECT_EQ(WaitForKey(), KeyPress::Typed('b'));
}

// The text window takes in row 25, so filling the last cell could scroll the screen. The m in the
// middle is the witness: after a scroll it would stand in row 11.
TEST_F(ScreenKit, BlockFrameDoesNotScroll) {
    SetTextWindow(1, 25);
    Locate(12, 40);
    PrintText("m");
    DrawBlockFrame();
    const std::string solid(80, '\xDB');
    EXPECT_EQ(RowText(1), solid);
    EXPECT_EQ(RowText(25), solid);
    for (int row = 2; row <= 24; ++row) {
        std::string text = RowText(row);
        EXPECT_EQ(text.substr(0, 2) + text.substr(78), std::string(4, '\xDB')) << row;
    }
    EXPECT_EQ(CellAt(12, 40).character, 'm');
    EXPECT_EQ(CellAt(25, 80).attribute, 0x09);
}

TEST_F(ScreenKit, PanelBackdropCells) {
    DrawPanelBackdrop();
    struct Case {
        int row, column;
        uint8_t character, attribute;
    };
    // The points sit on both sides of the edges. The box covers rows 7 to 13 and columns 21 to 58,
    // with pattern character 196 just outside at (6,21) and (7,20). Its shadow runs down column
    // 59, starting with the half block 220, and along row 14 from column 22. Codes 255 and 32 both
    // look blank but are told apart here.
    const Case cases[] = {
        {1, 1, 219, 0x19},   {1, 40, 219, 0x19},  {25, 40, 219, 0x19}, {12, 2, 219, 0x19},  {12, 79, 219, 0x19},
        {2, 3, 196, 0x19},   {6, 21, 196, 0x19},  {15, 40, 196, 0x19}, {24, 78, 196, 0x19}, {7, 20, 196, 0x19},
        {7, 21, 219, 0x19},  {13, 58, 219, 0x19}, {10, 40, 219, 0x19}, {7, 59, 220, 0x10},  {8, 59, 219, 0x10},
        {13, 59, 219, 0x10}, {7, 60, 255, 0x10},  {14, 60, 255, 0x10}, {14, 21, ' ', 0x10}, {14, 22, 223, 0x10},
        {14, 59, 223, 0x10}, {14, 61, 196, 0x19}, {7, 61, 196, 0x19},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellAt(c.row, c.column).character, c.character) << c.row << "," << c.column;
        EXPECT_EQ(CellAt(c.row, c.column).attribute, c.attribute) << c.row << "," << c.column;
    }
    Locate(10, 30);
    PrintText("t");
    EXPECT_EQ(CellAt(10, 30).attribute, 0x10) << "ends in 0 on 1";
    EXPECT_TRUE(errors.empty());
}

// The arguments are top, left, bottom and right. The shadow stands in column 64, one past the
// right edge, with a half block beside the top row. Below, it fills columns 20 to 64 of row 13,
// shifted one to the right of the box; the blanks at 19 and 65 mark its ends.
TEST_F(ScreenKit, ShadowRightOfAndBelowTheBox) {
    DrawShadow(6, 19, 12, 63);
    EXPECT_EQ(CellAt(6, 64).character, 220);
    EXPECT_EQ(CellAt(6, 64).attribute, 0x70);
    for (int row = 7; row <= 12; ++row) EXPECT_EQ(CellAt(row, 64).character, 219) << row;
    EXPECT_EQ(RowText(13).substr(18, 47), " " + std::string(45, '\xDF') + " ");
    EXPECT_EQ(CellAt(5, 64).character, ' ');
}

TEST_F(ScreenKit, ShadowedPromptAndBlinkingEnter) {
    // Foreground 14 on background 5 gives 0x5E. The 35 characters fill columns 23 to 57, so the
    // shadow begins in column 58.
    ShowShadowedPrompt(23, 14, 5);
    EXPECT_EQ(RowText(23).substr(22, 35), ContinuePrompt);
    EXPECT_EQ(CellAt(23, 23).attribute, 0x5E);
    EXPECT_EQ(CellAt(23, 58).character, 220);
    EXPECT_EQ(RowText(24).substr(22, 37), " " + std::string(35, '\xDF') + " ");

    SetColour(kKeep, 5);
    // 30 is colour 14 plus 16 for blinking, which sets the top bit: 0x80 + 0x50 + 0x0E is 0xDE.
    // The call passes no background, so the 5 set just before is used. Column 37 holds the > after
    // the word and must keep its steady colour.
    BlinkEnterWord(30);
    EXPECT_EQ(RowText(23).substr(31, 5), "Enter");
    EXPECT_EQ(CellAt(23, 32).attribute, 0xDE);
    EXPECT_EQ(CellAt(23, 37).attribute, 0x5E);
}

TEST_F(ScreenKit, PagerBarFillsRow25AndHidesTheEcho) {
    // Stands in the row above the bar, where a scroll caused by filling row 25 to its last column
    // would move it.
    Locate(24, 1);
    PrintText("above");
    DrawPagerBar();
    const std::string bar = std::string(10, ' ') + "[ \x18 ]=Previous Page    [ \x19 ]=Next Page     " +
                            std::string(10, ' ') + " [Q]uit          ";
    // Checks the expected text itself, since a miscounted space here would otherwise look like a
    // fault of the bar.
    ASSERT_EQ(bar.size(), 80u);
    EXPECT_EQ(RowText(25), bar);
    EXPECT_EQ(CellAt(25, 1).attribute, 0x4E);
    EXPECT_EQ(RowText(24).substr(0, 5), "above");
    Locate(1, 1);
    PrintText("e");
    // 0x11 is colour 1 on background 1, so a key echoed after the bar is drawn cannot be seen.
    EXPECT_EQ(CellAt(1, 1).attribute, 0x11);
}

TEST_F(ScreenKit, SaveAndRestoreThroughTheSparePage) {
    Locate(4, 4);
    PrintText("kept");
    SaveScreen();
    SetScreenMode(ScreenMode::Keep, 1, 1);
    // Page 1 is cleared and page 0 written on after the save, so the kept text must survive work
    // on both pages. The calls also leave page 1 visible and page 0 active, and RestoreScreen has
    // to bring both back to 0.
    ClearScreen();
    PrintText("temporary");
    Locate(4, 4);
    SetScreenMode(ScreenMode::Keep, 0, 1);
    PrintText("over");
    RestoreScreen();
    EXPECT_EQ(machine.block->display.activePage, 0);
    EXPECT_EQ(machine.block->display.visiblePage, 0);
    EXPECT_EQ(RowText(4).substr(3, 4), "kept");
    Locate(20, 1);
    PrintText("b");
    EXPECT_EQ(CellAt(20, 1).attribute >> 4, 1) << "background 1";
}

TEST_F(ScreenKit, ResetTextScreenClearsInBlue) {
    Locate(4, 4);
    PrintText("gone");
    ResetTextScreen();
    EXPECT_EQ(RowText(4), std::string(80, ' '));
    EXPECT_EQ(CellAt(4, 4).attribute, 0x17);
    EXPECT_EQ(CursorRow(), 1);
}

}  // namespace
}  // namespace tarvelin
