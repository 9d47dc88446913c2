// SPDX-License-Identifier: GPL-3.0-or-later
// What terminals send for the PC keys that have no character of their own:
// the common sequences known here, and the terminal's own terminfo entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelin {

// Families of terminals that disagree about a sequence (ESC [ 23~ is F11 on
// xterm and its kin, Shift+F1 on the Linux console and rxvt).
enum class TerminalKind : uint8_t { XtermLike, LinuxConsole, Rxvt };

TerminalKind TerminalKindOf(std::string_view terminalName);

// clang-format off
enum class NamedKey : uint8_t {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Right, Left, Home, End, PageUp, PageDown, Insert, Delete,
    Begin,    // keypad 5 with Num Lock off
    BackTab,  // Shift+Tab
    KeypadEnter, KeypadStar, KeypadPlus, KeypadMinus, KeypadDot, KeypadSlash,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
};
// clang-format on

// Modifier bits as xterm counts them: its modifier parameter is 1 + these.
constexpr uint8_t kModShift = 1;
constexpr uint8_t kModAlt = 2;
constexpr uint8_t kModCtrl = 4;

struct KeyMeaning {
    NamedKey key;
    uint8_t modifiers;  // kMod* bits
};

struct KeySequence {
    std::string bytes;
    KeyMeaning meaning;
};

// The sequences known here for terminals of this kind; where two kinds
// disagree, the kind's own meaning comes last (a later entry wins).
std::vector<KeySequence> BuiltInKeySequences(TerminalKind kind);

// The key capabilities of the terminal set up by setupterm (none if it was
// not), read as this kind numbers its shifted function keys.
std::vector<KeySequence> TerminfoKeySequences(TerminalKind kind);

}  // namespace tarvelin
