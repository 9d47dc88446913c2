// SPDX-License-Identifier: GPL-3.0-or-later
// The sixteen colours of the PC's text mode, by name, as SetColour takes them:
// any of the sixteen as a foreground (plus kBlink to blink), the first eight as
// a background. A screen names its own pairs at the top of its file:
//   constexpr ColourPair kTimeOutMessage{LightRed, Blue};
#pragma once

namespace tarvelin {

enum PcColour : int {
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    White,
    Grey,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    BrightWhite,
};

// Added to a foreground: the character blinks.
constexpr int kBlink = 16;

// A foreground and a background, as a screen names them.
struct ColourPair {
    int foreground;
    int background;
};

}  // namespace tarvelin
