// SPDX-License-Identifier: GPL-3.0-or-later
// The one key table: its codes are the BIOS's, and every key it gives is named
// so that the name gives the same key back.
#include <gtest/gtest.h>

#include <string>

#include "console/machine/key_table.h"

namespace tarvelin {
namespace {

bool SameEvent(const KeyEvent& a, const KeyEvent& b) {
    return a.scanCode == b.scanCode && a.shift == b.shift && a.character == b.character && a.flags == b.flags;
}

std::string Shown(const KeyEvent& e) {
    return std::to_string(e.scanCode) + "/" + std::to_string(e.character) + " shift " + std::to_string(e.shift) +
           " flags " + std::to_string(e.flags);
}

TEST(KeyTable, NamesGiveThePcCodes) {
    struct Case {
        const char* name;
        KeyEvent event;
    };
    const Case cases[] = {
        {"Esc", {1, 0, 27, 0}},
        {"S", {31, kShiftLeft, 'S', 0}},
        {"1", {2, 0, '1', 0}},
        {"0", {11, 0, '0', 0}},
        {"Enter", {28, 0, 13, 0}},
        {"Space", {57, 0, ' ', 0}},
        {"F1", {59, 0, 0, 0}},
        {"F10", {68, 0, 0, 0}},
        {"F11", {133, 0, 0, 0}},
        {"Shift+F3", {86, kShiftLeft, 0, 0}},
        {"Ctrl+Shift+F3", {96, kShiftLeft | kShiftCtrl, 0, 0}},  // Ctrl outranks Shift
        {"Alt+Ctrl+F1", {104, kShiftCtrl | kShiftAlt, 0, 0}},    // and Alt outranks Ctrl
        {"Up", {72, 0, 0, kKeyExtended}},
        {"Ctrl+Left", {115, kShiftCtrl, 0, kKeyExtended}},
        {"KPLeft", {75, 0, 0, 0}},  // the keypad's own: not extended
        {"KP5", {76, 0, '5', 0}},
        {"Shift+Tab", {15, kShiftLeft, 0, 0}},
        {"Alt+1", {120, kShiftAlt, 0, 0}},
        {"Alt+x", {45, kShiftAlt, 0, 0}},
        {"Ctrl+C", {46, kShiftCtrl, 3, 0}},  // a letter after a modifier in either case
        {"Ctrl+2", {3, kShiftCtrl, 0, 0}},
        {"Ctrl+[", {26, kShiftCtrl, 27, 0}},
        {"pgdn", {81, 0, 0, kKeyExtended}},
        {"~", {41, kShiftLeft, '~', 0}},
    };
    for (const Case& c : cases) {
        const std::optional<KeyEvent> event = KeyEventNamed(c.name);
        ASSERT_TRUE(event.has_value()) << c.name;
        EXPECT_TRUE(SameEvent(*event, c.event)) << c.name << ": " << Shown(*event);
    }
}

TEST(KeyTable, NamesOfNoKeyGiveNone) {
    for (const char* name : {"", "F13", "Hyper+a", "Shift+", "Shift+Shift+a", "Ctrl+1", "Alt+_", "KPF1", "é", "ab"}) {
        EXPECT_FALSE(KeyEventNamed(name).has_value()) << name;
    }
}

// Every key with every set of modifiers that gives a code (a grey key from the
// keypad too): its name gives it back.
TEST(KeyTable, EveryKeyIsNamedAsItIsRead) {
    const uint8_t modifierSets[] = {0,
                                    kShiftLeft,
                                    kShiftCtrl,
                                    kShiftAlt,
                                    kShiftLeft | kShiftCtrl,
                                    kShiftLeft | kShiftAlt,
                                    kShiftCtrl | kShiftAlt,
                                    kShiftLeft | kShiftCtrl | kShiftAlt};
    int keys = 0;
    for (const KeyRow& row : kKeyTable) {
        for (uint8_t shift : modifierSets) {
            if (KeyCodeWith(row, shift) == kNoKeyCode) continue;
            const int faces = row.block == KeyBlock::Cursor ? 2 : 1;
            for (int face = 0; face < faces; ++face) {
                KeyEvent event = KeyEventOf(row, shift);
                if (face == 1) event.flags = 0;
                const std::string name = KeyEventName(event);
                ASSERT_FALSE(name.empty()) << row.name << " with " << Shown(event);
                const std::optional<KeyEvent> back = KeyEventNamed(name);
                ASSERT_TRUE(back.has_value()) << name;
                EXPECT_TRUE(SameEvent(*back, event)) << name << ": " << Shown(*back) << " for " << Shown(event);
                ++keys;
            }
        }
    }
    EXPECT_GT(keys, 600);
}

TEST(KeyTable, EventsNoKeyGivesHaveNoName) {
    const KeyEvent unnamed[] = {
        {30, 0, 'A', 0},            // a capital typed with Caps Lock: no Shift
        {0, 0, 130, 0},             // é, beyond ASCII
        {30, kShiftRight, 'A', 0},  // the right Shift, which names would give back as the left
        {72, 0, 0, 0x02},           // flags the table knows nothing of
    };
    for (const KeyEvent& event : unnamed) EXPECT_EQ(KeyEventName(event), "") << Shown(event);
}

TEST(KeyTable, CharactersAreTypedWithTheirKeys) {
    EXPECT_EQ(KeyTyping('a').row, KeyRowNamed("a"));
    EXPECT_FALSE(KeyTyping('a').shifted);
    EXPECT_EQ(KeyTyping('?').row, KeyRowNamed("/"));
    EXPECT_TRUE(KeyTyping('?').shifted);
    EXPECT_EQ(KeyTyping(' ').row, KeyRowNamed("Space"));
    EXPECT_EQ(KeyTyping('\t').row, nullptr);  // typed as Tab, by its name
    for (char c = ' '; c < 0x7f; ++c) EXPECT_NE(KeyTyping(c).row, nullptr) << c;
}

}  // namespace
}  // namespace tarvelin
