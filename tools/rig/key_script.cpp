// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/rig/key_script.h"

#include <charconv>
#include <optional>

#include "console/machine/key_table.h"
#include "console/text.h"

namespace tarvelin {
namespace {

[[noreturn]] void Unreadable(std::string_view what) {
    throw std::invalid_argument("key script: cannot type " + std::string(what));
}

// A character on its own is the key that types it, as the key table names keys.
std::optional<KeyEvent> PrintableEvent(char character) { return KeyEventNamed(std::string_view(&character, 1)); }

// Reads the whole of `digits` as one decimal number. "500" gives 500, while "500ms" fails because
// the parse stops before the end. "-5" parses but is refused as negative; an empty or overflowing
// number comes back as an error. `spelled` serves only the message.
int64_t Milliseconds(std::string_view digits, std::string_view spelled) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0) {
        throw std::invalid_argument("key script: {" + std::string(spelled) + "} needs milliseconds");
    }
    return value;
}

KeyStep BracedStep(std::string_view inside) {
    // Only the first blank divides, and only the word before it is lowered. "Until Press Enter"
    // therefore waits for "Press Enter", with case and inner blanks kept.
    size_t blank = inside.find(' ');
    std::string word = Lowered(inside.substr(0, blank));
    std::string_view rest = blank == std::string_view::npos ? std::string_view{} : inside.substr(blank + 1);
    if (word == "wait") return KeyStep{KeyStepKind::Wait, {}, Milliseconds(rest, inside), {}};
    if (word == "until") {
        if (rest.empty()) throw std::invalid_argument("key script: {Until} needs a text");
        return KeyStep{KeyStepKind::Until, {}, 0, std::string(rest)};
    }
    const std::optional<KeyEvent> key = KeyEventNamed(inside);
    if (!key) Unreadable("{" + std::string(inside) + "}");
    return KeyStep{KeyStepKind::Press, *key, 0, {}};
}

}  // namespace

// Reads the whole script before returning a step, so TypeKeys types nothing of a script with an
// unreadable part.
std::vector<KeyStep> ParseKeyScript(std::string_view script) {
    std::vector<KeyStep> steps;
    for (size_t i = 0; i < script.size(); ++i) {
        char c = script[i];
        // Tested before the single brace, which would otherwise take the second "{" as the start
        // of a key name.
        if (c == '{' && i + 1 < script.size() && script[i + 1] == '{') {
            steps.push_back({KeyStepKind::Press, *PrintableEvent('{'), 0, {}});
            ++i;
        } else if (c == '{') {
            // The first "}" ends the step, so an {Until} text cannot contain one.
            size_t close = script.find('}', i + 1);
            if (close == std::string_view::npos) {
                throw std::invalid_argument("key script: no closing } after " + std::string(script.substr(i)));
            }
            steps.push_back(BracedStep(script.substr(i + 1, close - i - 1)));
            // Stops on the closing brace; the loop's own increment then steps past it.
            i = close;
        } else if (std::optional<KeyEvent> event = PrintableEvent(c)) {
            steps.push_back({KeyStepKind::Press, *event, 0, {}});
        } else {
            // Without the cast, a byte such as 0xE9 could be reported as -23 instead of 233 where
            // char is signed.
            Unreadable("byte " + std::to_string(static_cast<unsigned char>(c)));
        }
    }
    return steps;
}

}  // namespace tarvelin
