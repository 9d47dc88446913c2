// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/rig/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace tarvelin {
namespace {

// What a key sends with each modifier: scan code and character (0: none).
struct KeyResult {
    uint8_t scanCode;
    uint8_t character;
};

struct NamedKey {
    std::string_view name;
    bool grey;  // one of the grey keys between the main block and the keypad
    KeyResult plain, shifted, ctrl, alt;
};

// BIOS scan codes of the named keys, alone and with Shift, Ctrl and Alt.
constexpr NamedKey kNamedKeys[] = {
    {"enter", false, {28, 13}, {28, 13}, {28, 10}, {28, 0}},
    {"esc", false, {1, 27}, {1, 27}, {1, 27}, {1, 0}},
    {"tab", false, {15, 9}, {15, 0}, {148, 0}, {165, 0}},
    {"backspace", false, {14, 8}, {14, 8}, {14, 127}, {14, 0}},
    {"space", false, {57, 32}, {57, 32}, {57, 32}, {57, 32}},
    {"up", true, {72, 0}, {72, 0}, {141, 0}, {152, 0}},
    {"down", true, {80, 0}, {80, 0}, {145, 0}, {160, 0}},
    {"left", true, {75, 0}, {75, 0}, {115, 0}, {155, 0}},
    {"right", true, {77, 0}, {77, 0}, {116, 0}, {157, 0}},
    {"home", true, {71, 0}, {71, 0}, {119, 0}, {151, 0}},
    {"end", true, {79, 0}, {79, 0}, {117, 0}, {159, 0}},
    {"pgup", true, {73, 0}, {73, 0}, {132, 0}, {153, 0}},
    {"pgdn", true, {81, 0}, {81, 0}, {118, 0}, {161, 0}},
    {"ins", true, {82, 0}, {82, 0}, {146, 0}, {162, 0}},
    {"del", true, {83, 0}, {83, 0}, {147, 0}, {163, 0}},
    {"f1", false, {59, 0}, {84, 0}, {94, 0}, {104, 0}},
    {"f2", false, {60, 0}, {85, 0}, {95, 0}, {105, 0}},
    {"f3", false, {61, 0}, {86, 0}, {96, 0}, {106, 0}},
    {"f4", false, {62, 0}, {87, 0}, {97, 0}, {107, 0}},
    {"f5", false, {63, 0}, {88, 0}, {98, 0}, {108, 0}},
    {"f6", false, {64, 0}, {89, 0}, {99, 0}, {109, 0}},
    {"f7", false, {65, 0}, {90, 0}, {100, 0}, {110, 0}},
    {"f8", false, {66, 0}, {91, 0}, {101, 0}, {111, 0}},
    {"f9", false, {67, 0}, {92, 0}, {102, 0}, {112, 0}},
    {"f10", false, {68, 0}, {93, 0}, {103, 0}, {113, 0}},
    {"f11", false, {133, 0}, {135, 0}, {137, 0}, {139, 0}},
    {"f12", false, {134, 0}, {136, 0}, {138, 0}, {140, 0}},
};

// US layout: the scan code of every printable character, and whether Shift makes it.
struct PrintableKey {
    uint8_t scanCode;
    bool shifted;
};

constexpr std::array<PrintableKey, 128> MakePrintableKeys() {
    std::array<PrintableKey, 128> keys{};
    auto row = [&keys](std::string_view plain, std::string_view shifted, uint8_t firstScan) {
        for (size_t i = 0; i < plain.size(); ++i) {
            keys[static_cast<unsigned char>(plain[i])] = {static_cast<uint8_t>(firstScan + i), false};
            keys[static_cast<unsigned char>(shifted[i])] = {static_cast<uint8_t>(firstScan + i), true};
        }
    };
    row("1234567890-=", "!@#$%^&*()_+", 2);
    row("qwertyuiop[]", "QWERTYUIOP{}", 16);
    row("asdfghjkl;'`", "ASDFGHJKL:\"~", 30);
    row("\\zxcvbnm,./", "|ZXCVBNM<>?", 43);
    keys[' '] = {57, false};
    return keys;
}
constexpr std::array<PrintableKey, 128> kPrintableKeys = MakePrintableKeys();

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

[[noreturn]] void Unreadable(std::string_view what) {
    throw std::invalid_argument("key script: cannot type " + std::string(what));
}

std::optional<KeyEvent> PrintableEvent(char character) {
    auto code = static_cast<unsigned char>(character);
    if (code >= 128 || kPrintableKeys[code].scanCode == 0) return std::nullopt;
    const PrintableKey& key = kPrintableKeys[code];
    return KeyEvent{key.scanCode, key.shifted ? kShiftLeft : uint8_t{0}, code, 0};
}

// A printable character with one modifier, as {Ctrl+c}, {Alt+x} or {Shift+a} write it.
KeyEvent ModifiedPrintable(std::string_view modifier, char character, std::string_view spelled) {
    std::optional<KeyEvent> base =
        PrintableEvent(static_cast<char>(std::tolower(static_cast<unsigned char>(character))));
    if (!base) Unreadable(spelled);
    KeyEvent event = *base;
    bool letter = std::isalpha(static_cast<unsigned char>(character)) != 0;
    bool digit = std::isdigit(static_cast<unsigned char>(character)) != 0;
    if (modifier == "shift") {
        if (!letter) Unreadable(spelled);  // shifted symbols are typed as themselves
        event.character = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(character)));
        event.shift = kShiftLeft;
    } else if (modifier == "ctrl") {
        if (!letter) Unreadable(spelled);
        event.character = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(character)) & 0x1F);
        event.shift = kShiftCtrl;
    } else {
        // Alt+letter keeps the letter's scan code; Alt+digit has codes of its own (120-129).
        if (digit) event.scanCode = static_cast<uint8_t>(character == '0' ? 129 : 120 + (character - '1'));
        else if (!letter) Unreadable(spelled);
        event.character = 0;
        event.shift = kShiftAlt;
    }
    return event;
}

KeyEvent NamedEvent(std::string_view spelled) {
    std::string name = Lower(spelled);
    std::string modifier;
    if (size_t plus = name.find('+'); plus != std::string::npos && plus + 1 < name.size()) {
        modifier = name.substr(0, plus);
        name = name.substr(plus + 1);
        if (modifier != "shift" && modifier != "ctrl" && modifier != "alt") Unreadable(spelled);
        if (name.size() == 1) return ModifiedPrintable(modifier, spelled.back(), spelled);
    }
    for (const NamedKey& key : kNamedKeys) {
        if (key.name != name) continue;
        KeyResult result = key.plain;
        uint8_t shift = 0;
        if (modifier == "shift") {
            result = key.shifted;
            shift = kShiftLeft;
        } else if (modifier == "ctrl") {
            result = key.ctrl;
            shift = kShiftCtrl;
        } else if (modifier == "alt") {
            result = key.alt;
            shift = kShiftAlt;
        }
        return KeyEvent{result.scanCode, shift, result.character, key.grey ? kKeyExtended : uint8_t{0}};
    }
    Unreadable("{" + std::string(spelled) + "}");
}

int64_t Milliseconds(std::string_view digits, std::string_view spelled) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0) {
        throw std::invalid_argument("key script: {" + std::string(spelled) + "} needs milliseconds");
    }
    return value;
}

KeyStep BracedStep(std::string_view inside) {
    size_t blank = inside.find(' ');
    std::string word = Lower(inside.substr(0, blank));
    std::string_view rest = blank == std::string_view::npos ? std::string_view{} : inside.substr(blank + 1);
    if (word == "wait") return KeyStep{KeyStepKind::Wait, {}, Milliseconds(rest, inside), {}};
    if (word == "until") {
        if (rest.empty()) throw std::invalid_argument("key script: {Until} needs a text");
        return KeyStep{KeyStepKind::Until, {}, 0, std::string(rest)};
    }
    return KeyStep{KeyStepKind::Press, NamedEvent(inside), 0, {}};
}

}  // namespace

std::vector<KeyStep> ParseKeyScript(std::string_view script) {
    std::vector<KeyStep> steps;
    for (size_t i = 0; i < script.size(); ++i) {
        char c = script[i];
        if (c == '{' && i + 1 < script.size() && script[i + 1] == '{') {
            steps.push_back({KeyStepKind::Press, *PrintableEvent('{'), 0, {}});
            ++i;
        } else if (c == '{') {
            size_t close = script.find('}', i + 1);
            if (close == std::string_view::npos) {
                throw std::invalid_argument("key script: no closing } after " + std::string(script.substr(i)));
            }
            steps.push_back(BracedStep(script.substr(i + 1, close - i - 1)));
            i = close;
        } else if (std::optional<KeyEvent> event = PrintableEvent(c)) {
            steps.push_back({KeyStepKind::Press, *event, 0, {}});
        } else {
            Unreadable("byte " + std::to_string(static_cast<unsigned char>(c)));
        }
    }
    return steps;
}

}  // namespace tarvelin
