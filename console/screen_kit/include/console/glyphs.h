// SPDX-License-Identifier: GPL-3.0-or-later
// The code-page-437 characters the programs draw with, by name.
#pragma once

namespace tarvelin {

// Blocks
constexpr char kFullBlock = '\xDB';       // █
constexpr char kLowerHalfBlock = '\xDC';  // ▄
constexpr char kLeftHalfBlock = '\xDD';   // ▌
constexpr char kUpperHalfBlock = '\xDF';  // ▀

// Single lines
constexpr char kLightVertical = '\xB3';    // │
constexpr char kTeeUp = '\xC1';            // ┴
constexpr char kTeeDown = '\xC2';          // ┬
constexpr char kLightHorizontal = '\xC4';  // ─

// Double lines
constexpr char kDoubleVertical = '\xBA';    // ║
constexpr char kDoubleHorizontal = '\xCD';  // ═
constexpr char kDoubleCross = '\xCE';       // ╬

// Arrows and pointers
constexpr char kRightPointer = '\x10';  // ►
constexpr char kLeftPointer = '\x11';   // ◄
constexpr char kUpArrow = '\x18';       // ↑
constexpr char kDownArrow = '\x19';     // ↓
constexpr char kRightArrow = '\x1A';    // →
constexpr char kLeftArrow = '\x1B';     // ←

constexpr char kCheckMark = '\xFB';   // √
constexpr char kBlankGlyph = '\xFF';  // shows as a blank, but is not the space character

}  // namespace tarvelin
