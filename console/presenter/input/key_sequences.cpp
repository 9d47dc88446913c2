// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/presenter/key_sequences.h"

#include <array>
#include <string>

// Last: term.h defines a macro for every capability name.
#include <term.h>

namespace tarvelin {
namespace {

constexpr uint8_t kShift = kModShift;
constexpr uint8_t kCtrl = kModCtrl;
using enum NamedKey;

struct PlainSequence {
    const char* bytes;
    NamedKey key;
    uint8_t modifiers;
};

// Sequences that follow none of the numbered patterns below.
// clang-format off
constexpr PlainSequence kPlainSequences[] = {
    // Cursor keys, in normal and in application mode.
    {"\x1b[A", Up, 0}, {"\x1b[B", Down, 0}, {"\x1b[C", Right, 0}, {"\x1b[D", Left, 0},
    {"\x1bOA", Up, 0}, {"\x1bOB", Down, 0}, {"\x1bOC", Right, 0}, {"\x1bOD", Left, 0},
    {"\x1b[H", Home, 0}, {"\x1b[F", End, 0}, {"\x1bOH", Home, 0}, {"\x1bOF", End, 0},
    {"\x1b[E", Begin, 0}, {"\x1bOE", Begin, 0}, {"\x1b[G", Begin, 0},
    // F1-F4 of xterm and its kin.
    {"\x1bOP", F1, 0}, {"\x1bOQ", F2, 0}, {"\x1bOR", F3, 0}, {"\x1bOS", F4, 0},
    // F1-F5 of the Linux console.
    {"\x1b[[A", F1, 0}, {"\x1b[[B", F2, 0}, {"\x1b[[C", F3, 0}, {"\x1b[[D", F4, 0}, {"\x1b[[E", F5, 0},
    // rxvt's shifted and controlled cursor keys.
    {"\x1b[a", Up, kShift}, {"\x1b[b", Down, kShift}, {"\x1b[c", Right, kShift}, {"\x1b[d", Left, kShift},
    {"\x1bOa", Up, kCtrl}, {"\x1bOb", Down, kCtrl}, {"\x1bOc", Right, kCtrl}, {"\x1bOd", Left, kCtrl},
    {"\x1b[Z", BackTab, 0},
    // The keypad in application mode.
    {"\x1bOM", KeypadEnter, 0}, {"\x1bOj", KeypadStar, 0}, {"\x1bOk", KeypadPlus, 0},
    {"\x1bOm", KeypadMinus, 0}, {"\x1bOn", KeypadDot, 0}, {"\x1bOo", KeypadSlash, 0},
    {"\x1bOp", Keypad0, 0}, {"\x1bOq", Keypad1, 0}, {"\x1bOr", Keypad2, 0}, {"\x1bOs", Keypad3, 0},
    {"\x1bOt", Keypad4, 0}, {"\x1bOu", Keypad5, 0}, {"\x1bOv", Keypad6, 0}, {"\x1bOw", Keypad7, 0},
    {"\x1bOx", Keypad8, 0}, {"\x1bOy", Keypad9, 0},
};

// Keys sent as ESC [ number ~ (the VT220 numbering every terminal here uses).
struct NumberedKey {
    int number;
    NamedKey key;
    uint8_t modifiers;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, Home, 0}, {2, Insert, 0}, {3, Delete, 0}, {4, End, 0}, {5, PageUp, 0}, {6, PageDown, 0},
    {7, Home, 0}, {8, End, 0},
    {11, F1, 0}, {12, F2, 0}, {13, F3, 0}, {14, F4, 0}, {15, F5, 0},
    {17, F6, 0}, {18, F7, 0}, {19, F8, 0}, {20, F9, 0}, {21, F10, 0}, {23, F11, 0}, {24, F12, 0},
    // Shift+F3-F10 of the Linux console and rxvt (their Shift+F1/F2 share 23 and 24 with F11/F12).
    {25, F3, kShift}, {26, F4, kShift}, {28, F5, kShift}, {29, F6, kShift},
    {31, F7, kShift}, {32, F8, kShift}, {33, F9, kShift}, {34, F10, kShift},
};

// Keys sent as ESC [ letter or ESC O letter, which take xterm's modifier as ESC [ 1 ; m letter.
struct LetterKey {
    char letter;
    NamedKey key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', Up}, {'B', Down}, {'C', Right}, {'D', Left}, {'H', Home}, {'F', End}, {'E', Begin},
    {'P', F1}, {'Q', F2}, {'R', F3}, {'S', F4},
};

// rxvt marks a modified ESC [ number key by its last byte instead of ~.
struct RxvtSuffix {
    char suffix;
    uint8_t modifiers;
};
constexpr RxvtSuffix kRxvtSuffixes[] = {{'$', kShift}, {'^', kCtrl}, {'@', kShift | kCtrl}};

// Where kinds disagree: the Linux console and rxvt send F11/F12's numbers for Shift+F1/F2
// (their F11 and F12 keys send the same and cannot be told apart), and the Linux console
// sends ESC Tab for Shift+Tab.
constexpr PlainSequence kLinuxAndRxvt[] = {{"\x1b[23~", F1, kShift}, {"\x1b[24~", F2, kShift}};
constexpr PlainSequence kLinuxOnly[] = {{"\x1b\t", BackTab, 0}};

// clang-format on
void Add(std::vector<KeySequence>& out, std::string bytes, NamedKey key, uint8_t modifiers) {
    out.push_back({std::move(bytes), {key, modifiers}});
}

}  // namespace

TerminalKind TerminalKindOf(std::string_view terminalName) {
    if (terminalName.starts_with("linux") || terminalName.starts_with("cygwin")) {
        return TerminalKind::LinuxConsole;
    }
    if (terminalName.starts_with("rxvt") || terminalName.starts_with("Eterm")) return TerminalKind::Rxvt;
    return TerminalKind::XtermLike;
}

std::vector<KeySequence> BuiltInKeySequences(TerminalKind kind) {
    std::vector<KeySequence> out;
    for (const PlainSequence& s : kPlainSequences) Add(out, s.bytes, s.key, s.modifiers);
    for (const NumberedKey& k : kNumberedKeys) {
        std::string start = "\x1b[" + std::to_string(k.number);
        Add(out, start + "~", k.key, k.modifiers);
        for (uint8_t m = 1; m < 8; ++m) {
            Add(out, start + ";" + std::to_string(m + 1) + "~", k.key, k.modifiers | m);
        }
        for (const RxvtSuffix& s : kRxvtSuffixes) Add(out, start + s.suffix, k.key, k.modifiers | s.modifiers);
    }
    for (const LetterKey& k : kLetterKeys) {
        for (uint8_t m = 1; m < 8; ++m) {
            std::string parameter = std::to_string(m + 1);
            Add(out, "\x1b[1;" + parameter + k.letter, k.key, m);
            Add(out, "\x1bO" + parameter + k.letter, k.key, m);  // older VTE and Konsole
        }
    }
    if (kind != TerminalKind::XtermLike) {
        for (const PlainSequence& s : kLinuxAndRxvt) Add(out, s.bytes, s.key, s.modifiers);
    }
    if (kind == TerminalKind::LinuxConsole) {
        for (const PlainSequence& s : kLinuxOnly) Add(out, s.bytes, s.key, s.modifiers);
    }
    return out;
}

std::vector<KeySequence> TerminfoKeySequences(TerminalKind kind) {
    struct Capability {
        const char* name;
        NamedKey key;
        uint8_t modifiers;
    };
    std::vector<Capability> capabilities = {
        {"kcuu1", Up, 0},     {"kcud1", Down, 0},   {"kcuf1", Right, 0},  {"kcub1", Left, 0},
        {"khome", Home, 0},   {"kend", End, 0},     {"kpp", PageUp, 0},   {"knp", PageDown, 0},
        {"kich1", Insert, 0}, {"kdch1", Delete, 0}, {"kcbt", BackTab, 0},
    };
    static constexpr std::array<const char*, 24> kFunctionKeys = {
        "kf1",  "kf2",  "kf3",  "kf4",  "kf5",  "kf6",  "kf7",  "kf8",  "kf9",  "kf10", "kf11", "kf12",
        "kf13", "kf14", "kf15", "kf16", "kf17", "kf18", "kf19", "kf20", "kf21", "kf22", "kf23", "kf24"};
    auto functionKey = [](int n) { return static_cast<NamedKey>(static_cast<int>(F1) + n - 1); };
    for (int n = 1; n <= 10; ++n) capabilities.push_back({kFunctionKeys[n - 1], functionKey(n), 0});

    // xterm numbers Shift+F1 as kf13; the Linux console and rxvt number it kf11, so that
    // their kf13 is Shift+F3 (ESC [ 25~). The entry itself shows which it follows.
    const char* kf13 = tigetstr("kf13");
    bool shiftFromEleven = kind != TerminalKind::XtermLike || (kf13 != nullptr && kf13 != reinterpret_cast<char*>(-1) &&
                                                               std::string_view(kf13) == "\x1b[25~");
    // kf11 and kf12 are then both F11/F12 and Shift+F1/F2; the entry names
    // them F11 and F12, and so does the decoder (the F11 key is the likelier).
    for (int n = 11; n <= 12; ++n) capabilities.push_back({kFunctionKeys[n - 1], functionKey(n), 0});
    if (shiftFromEleven) {
        for (int n = 13; n <= 22; ++n) capabilities.push_back({kFunctionKeys[n - 1], functionKey(n - 10), kShift});
    } else {
        for (int n = 13; n <= 24; ++n) capabilities.push_back({kFunctionKeys[n - 1], functionKey(n - 12), kShift});
    }

    std::vector<KeySequence> out;
    for (const Capability& c : capabilities) {
        const char* value = tigetstr(c.name);
        if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
        std::string_view bytes(value);
        // Single bytes (a Delete sent as 127) are read as the keys they are on a PC.
        if (bytes.size() < 2 || bytes[0] != '\x1b') continue;
        Add(out, std::string(bytes), c.key, c.modifiers);
    }
    return out;
}

}  // namespace tarvelin
