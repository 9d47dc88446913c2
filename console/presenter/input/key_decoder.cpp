// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's bytes as the PC key events a BIOS would give.
//
// How it works. FeedKeyBytes appends what the terminal sent to `pending` and
// Decode takes keys off its front until the bytes left may still grow into a
// longer key; those wait for the next read, and ExpireKeyBytes takes them as
// they stand once their time is up (KeyDecoderDeadline says when). At the front:
//
//   a byte below 0x80  ByteEvent: the US keyboard's key for the character, the
//                      key with Ctrl for a control byte, Enter, Tab, Backspace (kByteKeys).
//   0xC2 ... 0xF4      TakeUtf8: a whole character, as its code page 437 code.
//   ESC                TakeEscape, which tries in turn:
//                      - an answer to a start-up question (ESC P, ESC _): dropped;
//                      - a kitty key report (CSI ... u and kin), when that
//                        protocol is on: TakeKittySequence;
//                      - the trie of known sequences (InitialiseKeyDecoder fills
//                        it from key_sequences.cpp, terminfo last): NamedKeyEvent
//                        turns its key and modifiers into the BIOS code;
//                      - any other control sequence: dropped whole, however long;
//                      - ESC and a byte: Alt with that key; ESC alone: Esc.
//
// Every key becomes one KeyEvent (scan code, shift state, character) that the
// presenter pushes onto the machine's key ring. Every code comes from the key
// table (console/machine/key_table.h); only what terminals send is known here.
#include "console/presenter/key_decoder.h"

#include <algorithm>

#include <array>
#include <span>
#include <limits>

#include "console/machine/key_table.h"
#include "console/presenter/cp437.h"

namespace tarvelin {
namespace {

constexpr uint8_t kEsc = 0x1b;

// ---- PC key events -------------------------------------------------------

KeyEvent Event(int scanCode, int character, uint8_t shift = 0, uint8_t flags = 0) {
    return KeyEvent{static_cast<uint8_t>(scanCode), shift, static_cast<uint8_t>(character), flags};
}

uint8_t ShiftBits(uint8_t modifiers) {
    uint8_t shift = 0;
    if (modifiers & kModShift) shift |= kShiftLeft;
    if (modifiers & kModCtrl) shift |= kShiftCtrl;
    if (modifiers & kModAlt) shift |= kShiftAlt;
    return shift;
}

// The key of each printable ASCII character on the US keyboard, and whether it takes Shift.
constexpr std::array<TypedKey, 128> MakeTypedKeys() {
    std::array<TypedKey, 128> keys{};
    for (const KeyRow& row : kKeyTable) {
        if (row.block != KeyBlock::Typing) continue;
        keys[row.shift.character] = {&row, row.shift.character != row.plain.character};
        keys[row.plain.character] = {&row, false};
    }
    return keys;
}
constexpr std::array<TypedKey, 128> kTypedKeys = MakeTypedKeys();

// The key and the Shift or Ctrl a terminal sends a byte below 0x80 for: a
// printable character's key, a control byte's key with Ctrl, and the bytes of
// the keys that send one of their own.
constexpr std::array<TypedKey, 128> MakeByteKeys() {
    std::array<TypedKey, 128> keys = kTypedKeys;
    for (const KeyRow& row : kKeyTable) {
        if (row.block == KeyBlock::Typing && row.ctrl != kNoKeyCode && row.ctrl.character < 0x20) {
            keys[row.ctrl.character] = {&row, false};
        }
    }
    constexpr struct {
        uint8_t byte;
        std::string_view key;
    } kOwnBytes[] = {{'\r', "Enter"},     {'\n', "Enter"},     {'\t', "Tab"},
                     {'\b', "Backspace"}, {0x7f, "Backspace"}, {kEsc, "Esc"}};
    for (const auto& own : kOwnBytes) keys[own.byte] = {KeyRowNamed(own.key), false};
    return keys;
}
constexpr std::array<TypedKey, 128> kByteKeys = MakeByteKeys();
// Every byte has a key: a missing row would be read through a null pointer,
// which no constant expression allows. (A sanitizer build will not compare a
// table address with nullptr at compile time.)
static_assert(std::ranges::all_of(kByteKeys, [](const TypedKey& key) { return !key.row->name.empty(); }));

// A byte typed on its own, or after ESC (the terminal's way of sending Alt+key).
KeyEvent ByteEvent(uint8_t byte, bool alt) {
    const TypedKey& key = kByteKeys[byte];
    const bool control = byte < 0x20 && key.row->block == KeyBlock::Typing;
    const uint8_t shift = (key.shifted ? kShiftLeft : 0) | (control ? kShiftCtrl : 0) | (alt ? kShiftAlt : 0);
    return KeyEventOf(*key.row, shift);
}

// Each NamedKey's row of the key table, in NamedKey order; BackTab is Tab's.
constexpr std::string_view kNamedKeyNames[] = {
    "F1",    "F2",   "F3",   "F4",  "F5",   "F6",   "F7",  "F8",  "F9",      "F10", "F11",     "F12", "Up",  "Down",
    "Right", "Left", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "KPBegin", "Tab", "KPEnter", "KP*", "KP+", "KP-",
    "KP.",   "KP/",  "KP0",  "KP1", "KP2",  "KP3",  "KP4", "KP5", "KP6",     "KP7", "KP8",     "KP9",
};
static_assert(std::size(kNamedKeyNames) == static_cast<size_t>(NamedKey::Keypad9) + 1);
constexpr std::array<const KeyRow*, std::size(kNamedKeyNames)> MakeNamedKeyRows() {
    std::array<const KeyRow*, std::size(kNamedKeyNames)> rows{};
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = KeyRowNamed(kNamedKeyNames[i]);
    return rows;
}
constexpr auto kNamedKeyRows = MakeNamedKeyRows();
static_assert(std::ranges::all_of(kNamedKeyRows, [](const KeyRow* row) { return !row->name.empty(); }));

KeyEvent NamedKeyEvent(KeyMeaning meaning) {
    uint8_t shift = ShiftBits(meaning.modifiers);
    const KeyRow& row = *kNamedKeyRows[static_cast<size_t>(meaning.key)];
    // Shift+Tab is the one key a terminal names with its Shift: Tab's Shift
    // code, whatever else is held.
    if (meaning.key == NamedKey::BackTab) return Event(row.shift.scanCode, row.shift.character, shift | kShiftLeft);
    return KeyEventOf(row, shift);
}

// A character typed beyond ASCII, as its code page 437 code; 0 if the PC has none.
uint8_t Cp437CodeOf(char32_t character) {
    for (int code = 0x80; code < 0xff; ++code) {
        if (Cp437Glyph(static_cast<uint8_t>(code)) == character) return static_cast<uint8_t>(code);
    }
    return 0;
}

// ---- The trie of known sequences -----------------------------------------

int32_t FindChild(const std::vector<KeyTrieNode>& trie, int32_t node, uint8_t byte) {
    for (int32_t child = trie[node].firstChild; child >= 0; child = trie[child].nextSibling) {
        if (trie[child].byte == byte) return child;
    }
    return -1;
}

// A later sequence replaces an earlier one with the same bytes.
void Insert(std::vector<KeyTrieNode>& trie, const KeySequence& sequence) {
    int32_t node = 0;
    for (char c : sequence.bytes) {
        uint8_t byte = static_cast<uint8_t>(c);
        int32_t child = FindChild(trie, node, byte);
        if (child < 0) {
            child = static_cast<int32_t>(trie.size());
            trie.push_back({byte, false, {}, -1, trie[node].firstChild});
            trie[node].firstChild = child;
        }
        node = child;
    }
    trie[node].hasMeaning = true;
    trie[node].meaning = sequence.meaning;
}

struct TrieMatch {
    size_t length;  // of the longest known sequence at the front; 0 if none
    KeyMeaning meaning;
    bool mayGrow;  // all the bytes lie on the way to a longer known sequence
};

TrieMatch MatchTrie(const std::vector<KeyTrieNode>& trie, std::string_view bytes) {
    TrieMatch match{0, {}, false};
    int32_t node = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        node = FindChild(trie, node, static_cast<uint8_t>(bytes[i]));
        if (node < 0) return match;
        if (trie[node].hasMeaning) match = {i + 1, trie[node].meaning, false};
    }
    match.mayGrow = trie[node].firstChild >= 0;
    return match;
}

// ---- Sequences not in the trie -------------------------------------------

enum class Parse { Complete, Incomplete, Broken };
struct ParsedSequence {
    Parse status;
    size_t length;  // Complete: the whole sequence; Broken: the bytes before the stray one
};

bool InRange(char c, int low, int high) {
    auto byte = static_cast<uint8_t>(c);
    return byte >= low && byte <= high;
}

// ESC [ or ESC O at the front: where the control sequence ends, so that an unknown one
// is dropped whole instead of turning into stray characters.
ParsedSequence ParseControlSequence(std::string_view bytes) {
    size_t n = bytes.size();
    size_t i = 2;
    bool csi = bytes[1] == '[';
    if (csi && i < n && bytes[i] == '[') {  // the Linux console's ESC [ [ letter
        if (i + 1 == n) return {Parse::Incomplete, 0};
        return InRange(bytes[i + 1], 0x20, 0x7e) ? ParsedSequence{Parse::Complete, i + 2}
                                                 : ParsedSequence{Parse::Broken, i + 1};
    }
    while (i < n && InRange(bytes[i], 0x30, 0x3f)) ++i;  // parameters
    while (csi && i < n && InRange(bytes[i], 0x20, 0x2f)) {
        if (bytes[i] == '$') return {Parse::Complete, i + 1};  // rxvt's Shift+key ends so
        ++i;
    }
    if (i == n) return {Parse::Incomplete, 0};
    if (!InRange(bytes[i], 0x40, 0x7e)) return {Parse::Broken, i};
    if (csi && i == 2 && bytes[i] == 'M') {  // a mouse report: three raw bytes follow
        return n >= i + 4 ? ParsedSequence{Parse::Complete, i + 4} : ParsedSequence{Parse::Incomplete, 0};
    }
    return {Parse::Complete, i + 1};
}

// ---- The kitty keyboard protocol ------------------------------------------

// Its modifier bits (the parameter is 1 + these).
constexpr int kKittyShift = 1;
constexpr int kKittyAlt = 2;
constexpr int kKittyCtrl = 4;
constexpr int kKittyCapsLock = 64;
constexpr int kKittyNumLock = 128;
constexpr int kKittyRelease = 3;  // event type of a key let go

// Its numbers for keys without a character lie in a private-use block of
// Unicode; those the PC lacks (lock and modifier keys, F13 on) give no key.
constexpr uint32_t kKittyKeypad0 = 57399;  // KP_0 ... KP_9 follow in order
constexpr uint32_t kKittyKeypadBegin = 57427;
constexpr uint32_t kKittyFirstFunctional = 57344;
constexpr uint32_t kKittyLastFunctional = 63743;

// One parsed key report: CSI code[:shifted[:base]] ; modifiers[:event] [; text] final.
struct KittyReport {
    uint32_t code = 0;
    uint32_t shifted = 0;  // the key's character with Shift, when Shift is held
    uint32_t base = 0;     // the same key on a US PC keyboard, when it differs
    int modifiers = 0;     // kKitty* bits
    int eventType = 1;
    char final = 0;
};

// The numbers of a field, split at ':'; an empty one counts as 0.
bool ParseSubfields(std::string_view field, uint32_t (&values)[3]) {
    size_t index = 0;
    values[0] = values[1] = values[2] = 0;
    for (char c : field) {
        if (c == ':') {
            if (++index == 3) return false;
        } else if (c >= '0' && c <= '9') {
            values[index] = values[index] * 10 + static_cast<uint32_t>(c - '0');
            if (values[index] > 0x10ffff) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The parameters and final byte of a whole control sequence (ESC [ ... final).
bool ParseKittyReport(std::string_view sequence, KittyReport& report) {
    report.final = sequence.back();
    if (std::string_view("u~ABCDEFHPQRS").find(report.final) == std::string_view::npos) return false;
    std::string_view parameters = sequence.substr(2, sequence.size() - 3);
    uint32_t fields[3][3] = {};
    for (int field = 0; field < 3; ++field) {
        const size_t end = std::min(parameters.find(';'), parameters.size());
        if (!ParseSubfields(parameters.substr(0, end), fields[field])) return false;
        if (end == parameters.size()) break;
        parameters.remove_prefix(end + 1);
    }
    report.code = fields[0][0];
    report.shifted = fields[0][1];
    report.base = fields[0][2];
    report.modifiers = fields[1][0] > 0 ? static_cast<int>(fields[1][0]) - 1 : 0;
    report.eventType = fields[1][1] > 0 ? static_cast<int>(fields[1][1]) : 1;
    return report.modifiers <= 0xff;
}

uint8_t KittyModifiers(int modifiers) {
    return static_cast<uint8_t>(((modifiers & kKittyShift) ? kModShift : 0) | ((modifiers & kKittyAlt) ? kModAlt : 0) |
                                ((modifiers & kKittyCtrl) ? kModCtrl : 0));
}

// A change of the keyboard's lock since its last report is the user pressing
// the lock key: the machine's flag takes the new state. The first report only
// tells where the keyboard stands; the machine's flags stay as the program left them.
void FollowKeyboardLocks(KeyDecoder& decoder, int modifiers) {
    const int reported = ((modifiers & kKittyCapsLock) ? kLockCaps : 0) | ((modifiers & kKittyNumLock) ? kLockNum : 0);
    if (decoder.keyboardLocks >= 0) {
        const int changed = reported ^ decoder.keyboardLocks;
        decoder.machineLocks = static_cast<uint8_t>((decoder.machineLocks & ~changed) | (reported & changed));
    }
    decoder.keyboardLocks = reported;
}

// The control character a PC gives for Ctrl with a key that is not a letter,
// reported by its unshifted character; -1: none.
int CtrlCharacterOf(uint32_t key) {
    const TypedKey& typed = kTypedKeys[key];
    return !typed.shifted && typed.row->ctrl != kNoKeyCode ? typed.row->ctrl.character : -1;
}

// A key of the typewriter block reported by its character.
bool TypedKeyEvent(const KittyReport& report, uint8_t machineLocks, KeyEvent& event) {
    const int m = report.modifiers;
    const bool shift = m & kKittyShift, ctrl = m & kKittyCtrl, alt = m & kKittyAlt;
    const uint32_t key = report.code;
    switch (key) {
        case 27:
        case 13:
        case 127:
        case 8:
        case 9: event = KeyEventOf(*kByteKeys[key].row, ShiftBits(KittyModifiers(m))); break;
        default:
            if (key >= 'a' && key <= 'z') {
                // Caps Lock turns Shift round for letters, and only the machine's counts.
                const bool capital = shift != ((machineLocks & kLockCaps) != 0);
                const KeyRow& row = *kTypedKeys[key].row;
                const ScanAndCharacter code = alt ? row.alt : ctrl ? row.ctrl : capital ? row.shift : row.plain;
                event = Event(code.scanCode, code.character);
            } else if (key >= ' ' && key < 0x7f) {
                const KeyRow& row = *kTypedKeys[key].row;
                const uint32_t character = shift ? (report.shifted != 0 ? report.shifted : row.shift.character) : key;
                const int control = ctrl ? CtrlCharacterOf(key) : -1;
                if (control >= 0) {
                    event = ByteEvent(static_cast<uint8_t>(control), alt);
                    event.scanCode = row.plain.scanCode;
                } else if (character < 0x80) {
                    event = ByteEvent(static_cast<uint8_t>(character), alt);
                    if (ctrl) event.character = 0;
                } else {
                    const uint8_t code = Cp437CodeOf(static_cast<char32_t>(character));
                    if (code == 0) return false;
                    event = Event(row.plain.scanCode, alt || ctrl ? 0 : code);
                }
            } else if (key >= 0x80 && key <= 0x10ffff) {
                // A character of the user's own layout: the PC knows it by its code page code.
                const uint32_t character = shift && report.shifted != 0 ? report.shifted : key;
                const uint8_t code = Cp437CodeOf(static_cast<char32_t>(character));
                if (code == 0) return false;
                event = Event(0, alt || ctrl ? 0 : code);
            } else {
                return false;
            }
            // Where the key lies on a US keyboard gives its scan code.
            if (report.base > 0 && report.base < 0x80 && kTypedKeys[report.base].row != nullptr) {
                event.scanCode = kTypedKeys[report.base].row->plain.scanCode;
            }
    }
    event.shift = ShiftBits(KittyModifiers(m));
    return true;
}

// The keypad: digits while the machine's Num Lock (turned round by Shift) is
// on, else the cursor keys it also carries, as a PC decides. The key is the
// same whichever of its two names the terminal reported.
bool KeypadEvent(const KittyReport& report, uint8_t machineLocks, KeyEvent& event) {
    constexpr struct {
        NamedKey digit, other;
    } kDual[] = {
        {NamedKey::Keypad0, NamedKey::Insert},   {NamedKey::Keypad1, NamedKey::End},
        {NamedKey::Keypad2, NamedKey::Down},     {NamedKey::Keypad3, NamedKey::PageDown},
        {NamedKey::Keypad4, NamedKey::Left},     {NamedKey::Keypad5, NamedKey::Begin},
        {NamedKey::Keypad6, NamedKey::Right},    {NamedKey::Keypad7, NamedKey::Home},
        {NamedKey::Keypad8, NamedKey::Up},       {NamedKey::Keypad9, NamedKey::PageUp},
        {NamedKey::KeypadDot, NamedKey::Delete},
    };
    // KP_0 ... KP_9, KP_DECIMAL, then the operators and Enter, then the cursor names.
    constexpr int kOtherOrder[] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // KP_0 ... KP_DECIMAL
                                   -2, -3, -4, -5, -6, -7, -7,                  // / * - + Enter = ,
                                   4,  6,  8,  2,  9,  3,  7,  1,  0,  10, 5};  // KP_LEFT ... KP_BEGIN
    const uint32_t offset = report.code - kKittyKeypad0;
    int dual;
    if (offset <= 10) {
        dual = static_cast<int>(offset);
    } else {
        dual = kOtherOrder[offset];
        constexpr NamedKey kOperators[] = {NamedKey::KeypadSlash, NamedKey::KeypadStar, NamedKey::KeypadMinus,
                                           NamedKey::KeypadPlus, NamedKey::KeypadEnter};
        if (dual == -7) return false;  // the PC's keypad has no = and no separator
        if (dual < -1) {
            event = NamedKeyEvent({kOperators[-dual - 2], KittyModifiers(report.modifiers)});
            return true;
        }
    }
    const bool digits = ((machineLocks & kLockNum) != 0) != ((report.modifiers & kKittyShift) != 0);
    const NamedKey key = digits ? kDual[dual].digit : kDual[dual].other;
    event = NamedKeyEvent({key, KittyModifiers(report.modifiers)});
    event.flags = 0;  // the keypad's keys are not the grey ones
    return true;
}

NamedKey KittyNamedKey(const KittyReport& report, bool& known) {
    known = true;
    switch (report.final) {
        case 'A': return NamedKey::Up;
        case 'B': return NamedKey::Down;
        case 'C': return NamedKey::Right;
        case 'D': return NamedKey::Left;
        case 'F': return NamedKey::End;
        case 'H': return NamedKey::Home;
        case 'P': return NamedKey::F1;
        case 'Q': return NamedKey::F2;
        case 'R': return NamedKey::F3;  // never a cursor report: the cursor is never asked for
        case 'S': return NamedKey::F4;
        default: break;
    }
    constexpr struct {
        uint32_t number;
        NamedKey key;
    } kTilde[] = {
        {2, NamedKey::Insert}, {3, NamedKey::Delete}, {5, NamedKey::PageUp}, {6, NamedKey::PageDown},
        {7, NamedKey::Home},   {8, NamedKey::End},    {11, NamedKey::F1},    {12, NamedKey::F2},
        {13, NamedKey::F3},    {14, NamedKey::F4},    {15, NamedKey::F5},    {17, NamedKey::F6},
        {18, NamedKey::F7},    {19, NamedKey::F8},    {20, NamedKey::F9},    {21, NamedKey::F10},
        {23, NamedKey::F11},   {24, NamedKey::F12},
    };
    for (const auto& t : kTilde) {
        if (t.number == report.code) return t.key;
    }
    known = false;
    return NamedKey::F1;
}

// The PC key of one report, if the PC has such a key; lock keys and the
// modifier keys themselves only change state.
void TakeKittyReport(KeyDecoder& decoder, const KittyReport& report, std::vector<KeyEvent>& events) {
    if (report.eventType == kKittyRelease) return;
    FollowKeyboardLocks(decoder, report.modifiers);
    KeyEvent event{};
    bool made = false;
    const bool keypad = (report.code >= kKittyKeypad0 && report.code <= kKittyKeypadBegin &&
                         (report.final == 'u' || report.final == '~')) ||
                        report.final == 'E';  // CSI E: the keypad's middle key, by its other name
    if (keypad) {
        KittyReport key = report;
        if (report.final == 'E') key.code = kKittyKeypadBegin;
        made = KeypadEvent(key, decoder.machineLocks, event);
    } else if (report.final == 'u') {
        const bool functional = report.code >= kKittyFirstFunctional && report.code <= kKittyLastFunctional;
        made = !functional && TypedKeyEvent(report, decoder.machineLocks, event);
    } else {
        bool known = false;
        const NamedKey key = KittyNamedKey(report, known);
        if (known) {
            event = NamedKeyEvent({key, KittyModifiers(report.modifiers)});
            made = true;
        }
    }
    if (made) events.push_back(event);
}

// A whole control sequence in kitty mode: a key report, taken; false when it
// is none (the trie and the dropping rules take it then).
bool TakeKittySequence(KeyDecoder& decoder, std::string_view sequence, std::vector<KeyEvent>& events) {
    KittyReport report;
    if (!ParseKittyReport(sequence, report)) return false;
    TakeKittyReport(decoder, report, events);
    return true;
}

// The answer to the protocol's query: CSI ? flags u.
bool IsKittyKeysAnswer(std::string_view sequence) {
    if (sequence.size() < 4 || sequence[2] != '?' || sequence.back() != 'u') return false;
    for (char c : sequence.substr(3, sequence.size() - 4)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// ---- Answers to the start-up questions -------------------------------------

// How the control strings the terminal answers with begin, after ESC P
// (XTGETTCAP's 1+r and 0+r, XTVERSION's >|) or ESC _ (kitty graphics' G).
// The same bytes are Alt+P or Alt+_ and then keys, but typed keys never come
// in one read with them.
constexpr std::string_view kDcsAnswers[] = {"1+r", "0+r", ">|"};
constexpr std::string_view kApcAnswers[] = {"G"};

enum class AnswerStart { No, Maybe, Yes };

AnswerStart StartsAnswer(std::string_view bytes) {
    if (bytes.size() < 2 || (bytes[1] != 'P' && bytes[1] != '_')) return AnswerStart::No;
    const std::string_view body = bytes.substr(2);
    const auto& starts = bytes[1] == 'P' ? std::span<const std::string_view>(kDcsAnswers)
                                         : std::span<const std::string_view>(kApcAnswers);
    AnswerStart found = AnswerStart::No;
    for (std::string_view start : starts) {
        if (body.starts_with(start)) return AnswerStart::Yes;
        if (start.starts_with(body)) found = AnswerStart::Maybe;
    }
    return found;
}

// Where an answer at the front of the bytes ends: its length with the string
// terminator (ESC \\ or BEL); 0 while it may still be coming; kNoAnswer when
// it is none (a control byte or another sequence inside it, or longer than
// any answer), and its bytes were typed.
constexpr size_t kNoAnswer = std::string_view::npos;

size_t AnswerLength(std::string_view bytes) {
    for (size_t i = 2; i < bytes.size(); ++i) {
        const auto byte = static_cast<uint8_t>(bytes[i]);
        if (byte == 0x07) return i + 1;
        if (byte == kEsc) {
            if (i + 1 == bytes.size()) return 0;
            return bytes[i + 1] == '\\' ? i + 2 : kNoAnswer;
        }
        if (byte < 0x20 || i - 2 >= kLongestAnswer) return kNoAnswer;
    }
    return 0;
}

// ---- Decoding ------------------------------------------------------------

// Each Take* returns how many bytes at the front it used up (as a key, or
// dropped), or 0 if they must wait for more; with `final` it never waits but
// for an answer, which waits until its own time is up.

int64_t KeyWaitMicros(const KeyDecoder& decoder) {
    return decoder.kittyKeys ? kKittyKeyTimeoutMicros : kKeyTimeoutMicros;
}

size_t TakeEscape(KeyDecoder& decoder, std::string_view bytes, bool final, int64_t nowMicros,
                  std::vector<KeyEvent>& events) {
    switch (StartsAnswer(bytes)) {
        case AnswerStart::Yes: {
            const size_t length = AnswerLength(bytes);
            if (length != 0 && length != kNoAnswer) return length;  // an answer: dropped whole
            if (length == kNoAnswer) break;
            if (decoder.answerSinceMicros < 0) decoder.answerSinceMicros = nowMicros;
            if (nowMicros < decoder.answerSinceMicros + kAnswerWaitMicros) return 0;
            break;  // never finished: typed keys after all
        }
        case AnswerStart::Maybe:
            if (!final) return 0;
            break;
        case AnswerStart::No: break;
    }
    if (bytes.size() >= 2 && bytes[1] == '[') {
        ParsedSequence parsed = ParseControlSequence(bytes);
        if (parsed.status == Parse::Complete) {
            std::string_view sequence = bytes.substr(0, parsed.length);
            if (IsKittyKeysAnswer(sequence)) {
                decoder.kittyKeysOffered = true;
                return parsed.length;
            }
            if (decoder.kittyKeys && TakeKittySequence(decoder, sequence, events)) return parsed.length;
        }
    }
    TrieMatch match = MatchTrie(decoder.trie, bytes);
    if (match.mayGrow && !final) return 0;
    if (match.length > 0) {
        events.push_back(NamedKeyEvent(match.meaning));
        return match.length;
    }
    if (bytes.size() == 1) {
        if (!final) return 0;
        events.push_back(ByteEvent(kEsc, false));
        return 1;
    }
    uint8_t second = static_cast<uint8_t>(bytes[1]);
    if (second == '[' || second == 'O') {
        ParsedSequence parsed = ParseControlSequence(bytes);
        switch (parsed.status) {
            case Parse::Complete: return parsed.length;
            case Parse::Incomplete:
                if (!final && bytes.size() >= kLongestControlSequence) {
                    decoder.droppingSequence = true;
                    decoder.droppingCsi = second == '[';
                    decoder.droppedIntermediate =
                        std::any_of(bytes.begin() + 2, bytes.end(), [](char c) { return InRange(c, 0x20, 0x2f); });
                    return bytes.size();
                }
                if (!final) return 0;
                if (bytes.size() > 2) return bytes.size();  // a sequence cut short
                events.push_back(ByteEvent(second, true));
                return 2;
            case Parse::Broken:
                if (parsed.length > 2) return parsed.length;
                events.push_back(ByteEvent(second, true));
                return 2;
        }
    }
    if (second == kEsc) {  // Alt with a key that sends a sequence, or Esc pressed twice
        TrieMatch inner = MatchTrie(decoder.trie, bytes.substr(1));
        if (inner.mayGrow && !final) return 0;
        if (inner.length > 0) {
            inner.meaning.modifiers |= kModAlt;
            events.push_back(NamedKeyEvent(inner.meaning));
            return 1 + inner.length;
        }
        events.push_back(ByteEvent(kEsc, false));
        return 1;
    }
    if (second < 0x80) {
        events.push_back(ByteEvent(second, true));
        return 2;
    }
    return 1;  // Alt with a character beyond ASCII: the PC has no such key; keep the character
}

size_t TakeUtf8(std::string_view bytes, bool final, std::vector<KeyEvent>& events) {
    auto lead = static_cast<uint8_t>(bytes[0]);
    size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                    : lead >= 0xe0 && lead <= 0xef ? 3
                    : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                   : 0;
    if (length == 0) return 1;  // not the start of a character
    for (size_t i = 1; i < length && i < bytes.size(); ++i) {
        if (!InRange(bytes[i], 0x80, 0xbf)) return i;  // cut short: read on from the stray byte
    }
    if (bytes.size() < length) return final ? bytes.size() : 0;
    char32_t character = lead & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) character = (character << 6) | (static_cast<uint8_t>(bytes[i]) & 0x3f);
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = character >= kSmallest[length] && character <= 0x10ffff &&
                 !(character >= 0xd800 && character <= 0xdfff);
    uint8_t code = valid ? Cp437CodeOf(character) : 0;
    if (code != 0) events.push_back(Event(0, code));
    return length;
}

// The rest of an overlong sequence, by the grammar a whole one is read with:
// parameter bytes, then (in CSI) intermediate bytes, up to and with its final
// byte. Anything else ends it and is read as usual, so that bytes give the same
// keys whether they come in pieces or at once.
size_t TakeDroppedSequence(KeyDecoder& decoder, uint8_t front) {
    const auto c = static_cast<char>(front);
    if (InRange(c, 0x30, 0x3f) && !decoder.droppedIntermediate) return 1;
    if (decoder.droppingCsi && InRange(c, 0x20, 0x2f) && c != '$') {
        decoder.droppedIntermediate = true;
        return 1;
    }
    decoder.droppingSequence = false;
    // A final byte ends it, and so does the '$' of rxvt's Shift+key sequences.
    return InRange(c, 0x40, 0x7e) || (decoder.droppingCsi && c == '$') ? 1 : 0;
}

void Decode(KeyDecoder& decoder, bool final, int64_t nowMicros, std::vector<KeyEvent>& events) {
    if (final) decoder.droppingSequence = false;
    std::string_view pending = decoder.pending;
    size_t used = 0;
    while (used < pending.size()) {
        std::string_view rest = pending.substr(used);
        auto front = static_cast<uint8_t>(rest[0]);
        size_t taken;
        if (decoder.droppingSequence) {
            taken = TakeDroppedSequence(decoder, front);
            if (taken > 0) {
                used += taken;
                continue;
            }
        }
        if (front == kEsc) {
            taken = TakeEscape(decoder, rest, final, nowMicros, events);
        } else if (front < 0x80) {
            events.push_back(ByteEvent(front, false));
            taken = 1;
        } else {
            taken = TakeUtf8(rest, final, events);
        }
        if (taken == 0) break;
        used += taken;
        decoder.answerSinceMicros = -1;  // what was held at the front is settled
    }
    decoder.pending.erase(0, used);
}

}  // namespace

void InitialiseKeyDecoder(KeyDecoder& decoder, std::string_view terminalName, bool useTerminfo) {
    decoder = KeyDecoder{};
    decoder.kind = TerminalKindOf(terminalName);
    decoder.trie.push_back({0, false, {}, -1, -1});
    for (const KeySequence& s : BuiltInKeySequences(decoder.kind)) Insert(decoder.trie, s);
    if (useTerminfo) {
        // The terminal's own description has the last word.
        for (const KeySequence& s : TerminfoKeySequences(decoder.kind)) Insert(decoder.trie, s);
    }
}

void FeedKeyBytes(KeyDecoder& decoder, std::string_view bytes, int64_t nowMicros, std::vector<KeyEvent>& events) {
    if (bytes.empty()) return;
    decoder.pending.append(bytes);
    decoder.pendingSinceMicros = nowMicros;
    Decode(decoder, false, nowMicros, events);
}

int64_t KeyDecoderDeadline(const KeyDecoder& decoder) {
    if (decoder.pending.empty() && !decoder.droppingSequence) return std::numeric_limits<int64_t>::max();
    if (decoder.answerSinceMicros >= 0) return decoder.answerSinceMicros + kAnswerWaitMicros;
    return decoder.pendingSinceMicros + KeyWaitMicros(decoder);
}

void ExpireKeyBytes(KeyDecoder& decoder, int64_t nowMicros, std::vector<KeyEvent>& events) {
    if (nowMicros < KeyDecoderDeadline(decoder)) return;
    // An answer's time may be up while bytes typed after it are still young.
    Decode(decoder, nowMicros >= decoder.pendingSinceMicros + KeyWaitMicros(decoder), nowMicros, events);
}

}  // namespace tarvelin
