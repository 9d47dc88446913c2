// SPDX-License-Identifier: GPL-3.0-or-later
// Key names to key events and back, through the one key table.
#include "console/machine/key_table.h"

namespace tarvelin {
namespace {

constexpr std::string_view kKeypadFace = "KP";

bool SameEvent(const KeyEvent& a, const KeyEvent& b) {
    return a.scanCode == b.scanCode && a.shift == b.shift && a.character == b.character && a.flags == b.flags;
}

// Strips one leading "Shift+", "Ctrl+" or "Alt+" (any case) into `shift`;
// false when the name starts with none, or names one twice.
bool TakeModifier(std::string_view& name, uint8_t& shift) {
    constexpr struct {
        std::string_view prefix;
        uint8_t bit;
    } kModifiers[] = {{"Shift+", kShiftLeft}, {"Ctrl+", kShiftCtrl}, {"Alt+", kShiftAlt}};
    for (const auto& m : kModifiers) {
        if (name.size() > m.prefix.size() && SameKeyName(name.substr(0, m.prefix.size()), m.prefix)) {
            if (shift & m.bit) return false;
            shift |= m.bit;
            name.remove_prefix(m.prefix.size());
            return true;
        }
    }
    return false;
}

// The key a name stands for once its modifiers are taken off: a row's name (a
// letter in either case, another character key by its unshifted character), or
// the keypad's cursor face of a grey key.
std::optional<KeyEvent> ModifiedKey(std::string_view name, uint8_t shift) {
    if (const KeyRow* row = KeyRowNamed(name)) return KeyEventOf(*row, shift);
    if (name.size() > kKeypadFace.size() && SameKeyName(name.substr(0, kKeypadFace.size()), kKeypadFace)) {
        const KeyRow* grey = KeyRowNamed(name.substr(kKeypadFace.size()));
        if (grey != nullptr && grey->block == KeyBlock::Cursor) {
            KeyEvent event = KeyEventOf(*grey, shift);
            event.flags = 0;
            return event;
        }
    }
    return std::nullopt;
}

bool HasNoCode(const KeyEvent& event) { return event.scanCode == 0 && event.character == 0; }

// The modifiers of these kShift* bits, as names are written: Ctrl, Alt, Shift.
std::string ModifierPrefix(uint8_t shift) {
    std::string prefix;
    if (shift & kShiftCtrl) prefix += "Ctrl+";
    if (shift & kShiftAlt) prefix += "Alt+";
    if (shift & (kShiftLeft | kShiftRight)) prefix += "Shift+";
    return prefix;
}

// The name of a row's key giving this event, when one does.
std::string RowName(const KeyRow& row, const KeyEvent& event) {
    if (!SameEvent(KeyEventOf(row, event.shift), event)) return {};
    const bool typed = (event.shift & (kShiftCtrl | kShiftAlt)) == 0;
    if (row.block == KeyBlock::Typing && typed && row.name.size() == 1) {
        // A character key with no modifier but Shift is the character it types.
        return std::string(1, static_cast<char>(event.character));
    }
    return ModifierPrefix(event.shift) + std::string(row.name);
}

}  // namespace

TypedKey KeyTyping(char character) {
    const auto code = static_cast<uint8_t>(character);
    if (code < 0x20 || code >= 0x7f) return {};
    for (const KeyRow& row : kKeyTable) {
        if (row.block != KeyBlock::Typing) continue;
        if (row.plain.character == code) return {&row, false};
        if (row.shift.character == code) return {&row, true};
    }
    return {};
}

std::optional<KeyEvent> KeyEventNamed(std::string_view name) {
    uint8_t shift = 0;
    while (TakeModifier(name, shift)) {
    }
    std::optional<KeyEvent> event;
    if (shift == 0 && name.size() == 1) {
        const TypedKey typed = KeyTyping(name[0]);
        if (typed.row != nullptr) event = KeyEventOf(*typed.row, typed.shifted ? kShiftLeft : 0);
    } else {
        event = ModifiedKey(name, shift);
    }
    if (!event || HasNoCode(*event)) return std::nullopt;
    return event;
}

std::string KeyEventName(const KeyEvent& event) {
    if (HasNoCode(event)) return {};
    // A right Shift is named as Shift, which gives the left one back.
    if (event.shift & kShiftRight) return {};
    for (const KeyRow& row : kKeyTable) {
        if (std::string name = RowName(row, event); !name.empty()) return name;
    }
    for (const KeyRow& row : kKeyTable) {
        if (row.block != KeyBlock::Cursor) continue;
        KeyEvent grey = event;
        grey.flags = kKeyExtended;
        if (event.flags == 0 && SameEvent(KeyEventOf(row, event.shift), grey)) {
            return ModifierPrefix(event.shift) + std::string(kKeypadFace) + std::string(row.name);
        }
    }
    return {};
}

}  // namespace tarvelin
