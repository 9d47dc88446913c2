// SPDX-License-Identifier: GPL-3.0-or-later
// The screen kit: the recurring idioms the drill program's screens are drawn
// with, built on the Console operations. The kit keeps no state of its own; every
// operation leaves the colour it last set in force.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/glyphs.h"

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
// Flushes as FlushKeys does, and tells whether one of the keys was `wanted`
// (key texts, as WaitForKey gives them).
bool FlushKeysFinding(std::initializer_list<std::string_view> wanted);
// Flushes, then discards every key until Enter; a reader's cursor on "Enter".
void WaitForEnter();
// In screen-reader mode the focus on the prompt's "Enter" (as WaitForEnter has it).
void FocusOnEnterKey();
// The next key text: one character, or character 0 and the scan code.
std::string WaitForKey();
// The filtered key reader of the drill screens. "q" runs `endProgram`, which
// must not return (the program ends if it does).
// `keepTyped`: a key typed before the call is read too (not flushed first).
int ReadMenuKey(const std::function<void()>& endProgram, bool keepTyped = false);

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

}  // namespace tarvelin
