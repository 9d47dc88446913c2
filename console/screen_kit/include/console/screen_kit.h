// SPDX-License-Identifier: GPL-3.0-or-later
// The screen kit: the recurring idioms the drill program's screens are drawn
// with, built on the Console operations. The kit keeps no state of its own; every
// operation leaves the colour it last set in force.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/glyphs.h"
#include "console/key_press.h"

namespace tarvelin {

// Character 16, " Press <Enter> To Continue . . . ", character 17: 35 characters,
// columns 23 to 57 when centred.
inline const std::string ContinuePrompt =
    std::string(1, kRightPointer) + " Press <Enter> To Continue . . . " + kLeftPointer;

// Pages the kit's callers agree on.
constexpr int kWorkingPage = 0;
constexpr int kSparePage = 3;

// The text at that row and column.
void PrintAt(int row, int column, std::string_view text);
// Column (80 - length) / 2, halves to the even neighbour, plus 1.
void PrintCentred(int row, std::string_view text);
// One column further left than PrintCentred.
void PrintCentredLeft(int row, std::string_view text);

void FlushKeys();
// Flushes as FlushKeys does, and tells whether one of the keys was `wanted`.
bool FlushKeysFinding(std::initializer_list<KeyPress> wanted);
// Flushes, then discards every key until Enter; a reader's cursor on "Enter".
void WaitForEnter();
// In screen-reader mode the focus on the prompt's "Enter" (as WaitForEnter has it).
void FocusOnEnterKey();
// The next key pressed.
KeyPress WaitForKey();
// The filtered key reader of the drill screens: Enter, the digits, the arrows,
// F1, F3, F5, F7, F10, Shift+F3 and Ctrl+A, each also for whatever key shares
// its code (a typed "K" is Left, Alt+B is "0"). "q" runs `endProgram`, which
// must not return (the program ends if it does).
// `keepTyped`: a key typed before the call is read too (not flushed first).
KeyPress ReadMenuKey(const std::function<void()>& endProgram, bool keepTyped = false);
// The first line a scrolled list shows after `key`: Up and Down move it by one,
// PgUp and PgDn by `pageLines`, Home and End to 0 and `lastTop`; within those.
int ScrolledTop(KeyPress key, int top, int pageLines, int lastTop);

void DrawBlockFrame();
void DrawPanelBackdrop();
// Black drop shadow right of and below the box with these outer rows and columns.
void DrawShadow(int top, int left, int bottom, int right);
void ShowShadowedPrompt(int row, int foreground, int background);
void BlinkEnterWord(int colour);
void DrawPagerBar();

// Runs the screen utility's command line. When the utility cannot show its
// screen, the first time in a program says so in a box over the screen until
// Enter, and puts back what the box covered; later failures go by unseen.
void ShowPreparedScreen(std::string_view commandLine);

void SaveScreen();
void RestoreScreen();
void ResetTextScreen();

// A rectangle of the screen's cells as they stood, for whatever is drawn over
// it for a while.
struct SavedCells {
    struct Cell {
        int character;
        int attribute;
    };
    int top = 0;
    int left = 0;
    int width = 0;
    std::vector<Cell> cells;  // row by row
};
// Columns beyond the screen's right edge are left out.
SavedCells SaveCells(int top, int left, int bottom, int right);
// Puts them back, each in its own colours; the last cell's stay in force.
void RestoreCells(const SavedCells& saved);

}  // namespace tarvelin
