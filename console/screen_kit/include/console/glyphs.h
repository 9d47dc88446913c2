// SPDX-License-Identifier: GPL-3.0-or-later
// The code-page-437 characters the programs draw with, by name.
#pragma once

namespace tarvelin {

// Blocks
constexpr char kFullBlock = '\xDB';       // █
constexpr char kLowerHalfBlock = '\xDC';  // ▄
constexpr char kLeftHalfBlock = '\xDD';   // ▌
constexpr char kUpperHalfBlock = '\xDF';  // ▀
constexpr char kLightShade = '\xB0';      // ░
constexpr char kMediumShade = '\xB1';     // ▒
constexpr char kDarkShade = '\xB2';       // ▓

// Single lines
constexpr char kLightVertical = '\xB3';    // │
constexpr char kTeeUp = '\xC1';            // ┴
constexpr char kTeeDown = '\xC2';          // ┬
constexpr char kLightHorizontal = '\xC4';  // ─
constexpr char kLightDownRight = '\xDA';   // ┌
constexpr char kLightDownLeft = '\xBF';    // ┐
constexpr char kLightUpRight = '\xC0';     // └
constexpr char kLightUpLeft = '\xD9';      // ┘

// Double lines
constexpr char kDoubleVertical = '\xBA';    // ║
constexpr char kDoubleHorizontal = '\xCD';  // ═
constexpr char kDoubleCross = '\xCE';       // ╬
constexpr char kDoubleDownRight = '\xC9';   // ╔
constexpr char kDoubleDownLeft = '\xBB';    // ╗
constexpr char kDoubleUpRight = '\xC8';     // ╚
constexpr char kDoubleUpLeft = '\xBC';      // ╝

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
