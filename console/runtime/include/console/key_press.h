// SPDX-License-Identifier: GPL-3.0-or-later
// A key press as the programs read it: a typed character, or an extended key
// (a PC gives character 0 for it) known by its scan code. The keys the
// programs act on are named in Keys, with the key table's names.
#pragma once

#include <string>

#include "console/machine/key_table.h"
#include "console/machine/scan_codes.h"

namespace tarvelin {

// `code` is the letter's, small or capital.
constexpr bool IsLetterCode(int code, char letter) {
    const int small = letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter;
    const int capital = letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter;
    return code == small || code == capital;
}

class KeyPress {
public:
    static constexpr KeyPress Typed(int character) { return KeyPress(false, character & 0xFF); }
    static constexpr KeyPress Extended(int scanCode) { return KeyPress(true, scanCode & 0xFF); }

    constexpr bool IsExtended() const { return extended_; }
    // The character typed, or the extended key's scan code.
    constexpr int Code() const { return code_; }
    // The letter typed, small or capital.
    constexpr bool IsLetter(char letter) const { return !extended_ && IsLetterCode(code_, letter); }
    constexpr bool IsDigit() const { return !extended_ && code_ >= '0' && code_ <= '9'; }
    // The key text of the PC's key reader: the character, or character 0 and
    // the scan code.
    std::string Text() const {
        return extended_ ? std::string{'\0', static_cast<char>(code_)} : std::string(1, static_cast<char>(code_));
    }

    constexpr bool operator==(const KeyPress&) const = default;

private:
    constexpr KeyPress(bool extended, int code) : extended_(extended), code_(code) {}
    bool extended_;
    int code_;
};

namespace Keys {

inline constexpr KeyPress Backspace = KeyPress::Typed(KeyRowNamed("Backspace")->plain.character);
inline constexpr KeyPress Tab = KeyPress::Typed(KeyRowNamed("Tab")->plain.character);
inline constexpr KeyPress Enter = KeyPress::Typed(KeyRowNamed("Enter")->plain.character);
inline constexpr KeyPress Esc = KeyPress::Typed(KeyRowNamed("Esc")->plain.character);
inline constexpr KeyPress Space = KeyPress::Typed(KeyRowNamed("Space")->plain.character);
inline constexpr KeyPress CtrlA = KeyPress::Typed(KeyRowNamed("a")->ctrl.character);
inline constexpr KeyPress ShiftTab = KeyPress::Extended(kScanTab);
inline constexpr KeyPress F1 = KeyPress::Extended(kScanF1);
inline constexpr KeyPress F2 = KeyPress::Extended(kScanF2);
inline constexpr KeyPress F3 = KeyPress::Extended(kScanF3);
inline constexpr KeyPress F4 = KeyPress::Extended(kScanF4);
inline constexpr KeyPress F5 = KeyPress::Extended(kScanF5);
inline constexpr KeyPress F6 = KeyPress::Extended(kScanF6);
inline constexpr KeyPress F7 = KeyPress::Extended(kScanF7);
inline constexpr KeyPress F8 = KeyPress::Extended(kScanF8);
inline constexpr KeyPress F9 = KeyPress::Extended(kScanF9);
inline constexpr KeyPress F10 = KeyPress::Extended(kScanF10);
inline constexpr KeyPress ShiftF3 = KeyPress::Extended(kScanShiftF3);
inline constexpr KeyPress Home = KeyPress::Extended(kScanHome);
inline constexpr KeyPress Up = KeyPress::Extended(kScanUp);
inline constexpr KeyPress PgUp = KeyPress::Extended(kScanPgUp);
inline constexpr KeyPress Left = KeyPress::Extended(kScanLeft);
inline constexpr KeyPress Right = KeyPress::Extended(kScanRight);
inline constexpr KeyPress End = KeyPress::Extended(kScanEnd);
inline constexpr KeyPress Down = KeyPress::Extended(kScanDown);
inline constexpr KeyPress PgDn = KeyPress::Extended(kScanPgDn);

}  // namespace Keys

// The code a key reads as where a typed character and the extended key whose
// scan code it equals read alike, as the PC programs relied on: ";" as F1,
// "=" as F3, "?" as F5, "D" as F10, "H" and "P" as Up and Down, and Alt+F10
// (113) as "q". Only the readers that rely on it ask for it; the others compare
// whole key presses.
constexpr int SharedKeyCode(KeyPress key) { return key.Code(); }

}  // namespace tarvelin
