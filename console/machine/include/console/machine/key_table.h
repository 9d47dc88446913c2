// SPDX-License-Identifier: GPL-3.0-or-later
// Every key of the PC keyboard in one table: the name the rig's key scripts,
// the tests and console-check spell it with, and the code (scan code and
// character) the PC gives for it alone and with Shift, Ctrl or Alt. The
// presenter's decoder, the rig, console-check's key page and the key-sequence
// test file all take their keys from here; scan_codes.h names a few of them.
//
// A key's name: "F1", "PgDn", "Enter", "KP5", a character key's own character
// ("a", "1", ";"); with modifiers "Shift+F3", "Ctrl+Left", "Alt+x",
// "Ctrl+Shift+F3". A character alone is the key that types it ("A" is Shift+a).
// "KPUp" and the keypad's other cursor names are the keypad's keys with Num Lock
// off: the grey key's codes, not extended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/machine/machine_block.h"

namespace tarvelin {

struct ScanAndCharacter {
    uint8_t scanCode = 0;
    uint8_t character = 0;  // 0: the key has none
    constexpr bool operator==(const ScanAndCharacter&) const = default;
};

// The PC gives nothing for the key with that modifier (Ctrl with most symbols).
constexpr ScanAndCharacter kNoKeyCode{};

enum class KeyBlock : uint8_t {
    Typing,    // a key that types a character: named by it, and Space
    Control,   // Esc, Backspace, Tab, Enter
    Function,  // F1 to F12
    Cursor,    // the grey keys between the main block and the keypad (extended)
    Keypad,    // the keypad with Num Lock on, and its middle key with it off
};

struct KeyRow {
    std::string_view name;
    KeyBlock block;
    ScanAndCharacter plain, shift, ctrl, alt;
};

namespace key_rows {

constexpr KeyRow Letter(std::string_view name, uint8_t scan) {
    const auto small = static_cast<uint8_t>(name[0]);
    return {name,
            KeyBlock::Typing,
            {scan, small},
            {scan, static_cast<uint8_t>(small - 'a' + 'A')},
            {scan, static_cast<uint8_t>(small & 0x1f)},
            {scan, 0}};
}

// A symbol or digit key; the digit row has Alt codes of its own.
constexpr KeyRow Symbol(std::string_view name, uint8_t scan, char shifted, ScanAndCharacter ctrl = kNoKeyCode,
                        uint8_t altScan = 0) {
    return {name,
            KeyBlock::Typing,
            {scan, static_cast<uint8_t>(name[0])},
            {scan, static_cast<uint8_t>(shifted)},
            ctrl,
            {altScan != 0 ? altScan : scan, 0}};
}

constexpr KeyRow Function(std::string_view name, uint8_t plain, uint8_t shift, uint8_t ctrl, uint8_t alt) {
    return {name, KeyBlock::Function, {plain, 0}, {shift, 0}, {ctrl, 0}, {alt, 0}};
}

// Shift leaves a grey key's code as it is.
constexpr KeyRow Cursor(std::string_view name, uint8_t plain, uint8_t ctrl, uint8_t alt) {
    return {name, KeyBlock::Cursor, {plain, 0}, {plain, 0}, {ctrl, 0}, {alt, 0}};
}

// Alt takes a keypad key's character away and nothing else changes it.
constexpr KeyRow Keypad(std::string_view name, uint8_t scan, char character) {
    const ScanAndCharacter code{scan, static_cast<uint8_t>(character)};
    return {name, KeyBlock::Keypad, code, code, code, {scan, 0}};
}

}  // namespace key_rows

// clang-format off
inline constexpr KeyRow kKeyTable[] = {
    // The typing keys, row by row along the keyboard.
    key_rows::Symbol("`", 41, '~'),
    key_rows::Symbol("1", 2, '!', kNoKeyCode, 120),   key_rows::Symbol("2", 3, '@', {3, 0x00}, 121),
    key_rows::Symbol("3", 4, '#', kNoKeyCode, 122),   key_rows::Symbol("4", 5, '$', kNoKeyCode, 123),
    key_rows::Symbol("5", 6, '%', kNoKeyCode, 124),   key_rows::Symbol("6", 7, '^', {7, 0x1e}, 125),
    key_rows::Symbol("7", 8, '&', kNoKeyCode, 126),   key_rows::Symbol("8", 9, '*', kNoKeyCode, 127),
    key_rows::Symbol("9", 10, '(', kNoKeyCode, 128),  key_rows::Symbol("0", 11, ')', kNoKeyCode, 129),
    key_rows::Symbol("-", 12, '_', {12, 0x1f}, 130),  key_rows::Symbol("=", 13, '+', kNoKeyCode, 131),
    key_rows::Letter("q", 16), key_rows::Letter("w", 17), key_rows::Letter("e", 18), key_rows::Letter("r", 19),
    key_rows::Letter("t", 20), key_rows::Letter("y", 21), key_rows::Letter("u", 22), key_rows::Letter("i", 23),
    key_rows::Letter("o", 24), key_rows::Letter("p", 25),
    key_rows::Symbol("[", 26, '{', {26, 0x1b}),       key_rows::Symbol("]", 27, '}', {27, 0x1d}),
    key_rows::Letter("a", 30), key_rows::Letter("s", 31), key_rows::Letter("d", 32), key_rows::Letter("f", 33),
    key_rows::Letter("g", 34), key_rows::Letter("h", 35), key_rows::Letter("j", 36), key_rows::Letter("k", 37),
    key_rows::Letter("l", 38),
    key_rows::Symbol(";", 39, ':'),                   key_rows::Symbol("'", 40, '"'),
    key_rows::Symbol("\\", 43, '|', {43, 0x1c}),
    key_rows::Letter("z", 44), key_rows::Letter("x", 45), key_rows::Letter("c", 46), key_rows::Letter("v", 47),
    key_rows::Letter("b", 48), key_rows::Letter("n", 49), key_rows::Letter("m", 50),
    key_rows::Symbol(",", 51, '<'),                   key_rows::Symbol(".", 52, '>'),
    key_rows::Symbol("/", 53, '?'),
    {"Space", KeyBlock::Typing, {57, ' '}, {57, ' '}, {57, ' '}, {57, 0}},

    {"Esc",       KeyBlock::Control, {1, 27},  {1, 27},  {1, 27},   {1, 0}},
    {"Backspace", KeyBlock::Control, {14, 8},  {14, 8},  {14, 127}, {14, 0}},
    {"Tab",       KeyBlock::Control, {15, 9},  {15, 0},  {148, 0},  {165, 0}},
    {"Enter",     KeyBlock::Control, {28, 13}, {28, 13}, {28, 10},  {28, 0}},

    // F1 to F10 run in banks of ten (59, 84, 94, 104); F11 and F12 came later.
    key_rows::Function("F1", 59, 84, 94, 104),  key_rows::Function("F2", 60, 85, 95, 105),
    key_rows::Function("F3", 61, 86, 96, 106),  key_rows::Function("F4", 62, 87, 97, 107),
    key_rows::Function("F5", 63, 88, 98, 108),  key_rows::Function("F6", 64, 89, 99, 109),
    key_rows::Function("F7", 65, 90, 100, 110), key_rows::Function("F8", 66, 91, 101, 111),
    key_rows::Function("F9", 67, 92, 102, 112), key_rows::Function("F10", 68, 93, 103, 113),
    key_rows::Function("F11", 133, 135, 137, 139), key_rows::Function("F12", 134, 136, 138, 140),

    key_rows::Cursor("Up", 72, 141, 152),    key_rows::Cursor("Down", 80, 145, 160),
    key_rows::Cursor("Right", 77, 116, 157), key_rows::Cursor("Left", 75, 115, 155),
    key_rows::Cursor("Home", 71, 119, 151),  key_rows::Cursor("End", 79, 117, 159),
    key_rows::Cursor("PgUp", 73, 132, 153),  key_rows::Cursor("PgDn", 81, 118, 161),
    key_rows::Cursor("Ins", 82, 146, 162),   key_rows::Cursor("Del", 83, 147, 163),

    key_rows::Keypad("KPEnter", 28, '\r'), key_rows::Keypad("KP*", 55, '*'), key_rows::Keypad("KP+", 78, '+'),
    key_rows::Keypad("KP-", 74, '-'),      key_rows::Keypad("KP.", 83, '.'), key_rows::Keypad("KP/", 53, '/'),
    key_rows::Keypad("KP0", 82, '0'), key_rows::Keypad("KP1", 79, '1'), key_rows::Keypad("KP2", 80, '2'),
    key_rows::Keypad("KP3", 81, '3'), key_rows::Keypad("KP4", 75, '4'), key_rows::Keypad("KP5", 76, '5'),
    key_rows::Keypad("KP6", 77, '6'), key_rows::Keypad("KP7", 71, '7'), key_rows::Keypad("KP8", 72, '8'),
    key_rows::Keypad("KP9", 73, '9'),
    {"KPBegin", KeyBlock::Keypad, {76, 0}, {76, 0}, {76, 0}, {76, 0}},  // the middle key with Num Lock off
};
// clang-format on

// Key names match without regard to case ("pgdn" is PgDn).
constexpr bool SameKeyName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// The row of that name, without regard to case; nullptr if none. Letters are
// named small ("a"), the other character keys by their unshifted character.
constexpr const KeyRow* KeyRowNamed(std::string_view name) {
    for (const KeyRow& row : kKeyTable) {
        if (SameKeyName(row.name, name)) return &row;
    }
    return nullptr;
}

// The code with these kShift* bits held: Alt outranks Ctrl, which outranks Shift.
constexpr ScanAndCharacter KeyCodeWith(const KeyRow& row, uint8_t shift) {
    if (shift & kShiftAlt) return row.alt;
    if (shift & kShiftCtrl) return row.ctrl;
    if (shift & (kShiftLeft | kShiftRight)) return row.shift;
    return row.plain;
}

// The event of the key with these kShift* bits held; its code may be kNoKeyCode.
constexpr KeyEvent KeyEventOf(const KeyRow& row, uint8_t shift) {
    const ScanAndCharacter code = KeyCodeWith(row, shift);
    return {code.scanCode, shift, code.character, row.block == KeyBlock::Cursor ? kKeyExtended : uint8_t{0}};
}

// The key a printable ASCII character is typed with, and whether it takes Shift.
struct TypedKey {
    const KeyRow* row = nullptr;  // nullptr: no key types it
    bool shifted = false;
};
TypedKey KeyTyping(char character);

// The event a key name stands for (see above); nothing if the name is no key's
// or the PC gives nothing for that key with those modifiers.
std::optional<KeyEvent> KeyEventNamed(std::string_view name);

// The name of the key that gives this event, such that KeyEventNamed gives the
// event back exactly; "" if no key gives it (a capital typed with Caps Lock, a
// character beyond ASCII).
std::string KeyEventName(const KeyEvent& event);

}  // namespace tarvelin
