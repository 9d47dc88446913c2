// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal key sequences to PC key events: every case is a line of key_sequences.test,
// its keys written by their names in the key table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/machine/key_table.h"
#include "console/presenter/key_decoder.h"

// Last: term.h defines a macro for every capability name.
#include <term.h>

namespace tarvelin {
namespace {

struct Step {
    bool wait;          // let time pass instead of feeding bytes
    int64_t micros;     // wait
    std::string bytes;  // feed
};

struct KeyCase {
    int line = 0;
    std::string terminal;
    bool useTerminfo = false;
    bool kittyKeys = false;    // the kitty keyboard protocol is on
    uint8_t machineLocks = 0;  // the machine's lock flags before the bytes
    int expectedLocks = -1;    // and after them; -1: not looked at
    std::vector<Step> steps;
    std::string expected;  // the events, written back in the file's notation
    std::string error;     // the line could not be read
};

// Lock flags as letters: C Caps Lock, N Num Lock, "-" none.
std::string FormatLocks(int locks) {
    std::string text;
    if (locks & kLockCaps) text += 'C';
    if (locks & kLockNum) text += 'N';
    return text.empty() ? "-" : text;
}

// ---- The notation ----------------------------------------------------------

// scan/char[/shift[/E]], for an event no key's name gives.
std::string NumberedEvent(const KeyEvent& e) {
    std::string text = std::to_string(e.scanCode) + '/';
    if (e.character > 32 && e.character < 127) {
        text += std::string("'") + static_cast<char>(e.character) + "'";
    } else {
        text += std::to_string(e.character);
    }
    std::string shift;
    if (e.shift & kShiftLeft) shift += 'L';
    if (e.shift & kShiftRight) shift += 'R';
    if (e.shift & kShiftCtrl) shift += 'C';
    if (e.shift & kShiftAlt) shift += 'A';
    if (!shift.empty() || e.flags) text += '/' + (shift.empty() ? std::string("-") : shift);
    if (e.flags & kKeyExtended) text += "/E";
    return text;
}

std::string FormatEvents(const std::vector<KeyEvent>& events, bool stillWaiting) {
    std::string text;
    for (const KeyEvent& e : events) {
        if (!text.empty()) text += ' ';
        const std::string name = KeyEventName(e);
        text += name.empty() ? NumberedEvent(e) : name;
    }
    if (stillWaiting) text += text.empty() ? "..." : " ...";
    return text.empty() ? "none" : text;
}

bool ParseNumber(std::string_view text, int& value) {
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size();
}

// scan/char[/shift[/E]]: char is a number or 'c', shift is letters of L R C A or "-".
bool ParseNumberedEvent(std::string_view token, KeyEvent& event) {
    size_t slash = token.find('/');
    int scan = 0, character = 0;
    if (slash == std::string_view::npos || !ParseNumber(token.substr(0, slash), scan)) return false;
    std::string_view rest = token.substr(slash + 1);
    size_t end;
    if (rest.size() >= 3 && rest[0] == '\'' && rest[2] == '\'') {  // 'c' may be '/' itself
        character = static_cast<uint8_t>(rest[1]);
        end = 3;
    } else {
        end = std::min(rest.find('/'), rest.size());
        if (!ParseNumber(rest.substr(0, end), character)) return false;
    }
    event = KeyEvent{static_cast<uint8_t>(scan), 0, static_cast<uint8_t>(character), 0};
    std::vector<std::string_view> fields;
    for (rest = rest.substr(end); !rest.empty();) {
        if (rest[0] != '/') return false;
        rest.remove_prefix(1);
        size_t next = std::min(rest.find('/'), rest.size());
        fields.push_back(rest.substr(0, next));
        rest.remove_prefix(next);
    }
    if (fields.size() > 2) return false;
    if (!fields.empty() && fields[0] != "-") {
        for (char c : fields[0]) {
            switch (c) {
                case 'L': event.shift |= kShiftLeft; break;
                case 'R': event.shift |= kShiftRight; break;
                case 'C': event.shift |= kShiftCtrl; break;
                case 'A': event.shift |= kShiftAlt; break;
                default: return false;
            }
        }
    }
    if (fields.size() == 2) {
        if (fields[1] != "E") return false;
        event.flags = kKeyExtended;
    }
    return true;
}

// A key's name ("F1", "Shift+F3", "a"), or the numbers of an event no name gives.
std::string ParseEvent(std::string_view token, KeyEvent& event) {
    const bool numbered = std::isdigit(static_cast<unsigned char>(token[0])) && token.find('/') != std::string::npos;
    if (!numbered) {
        const std::optional<KeyEvent> named = KeyEventNamed(token);
        if (!named) return "no key is called " + std::string(token);
        event = *named;
        return {};
    }
    if (!ParseNumberedEvent(token, event)) return "bad event " + std::string(token);
    if (const std::string name = KeyEventName(event); !name.empty())
        return "write " + std::string(token) + " as " + name;
    return {};
}

// \e \t \r \n \b \s (a blank) \\ and \xNN.
bool Unescape(std::string_view text, std::string& bytes) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
            case 'e': bytes += '\x1b'; break;
            case 't': bytes += '\t'; break;
            case 'r': bytes += '\r'; break;
            case 'n': bytes += '\n'; break;
            case 'b': bytes += '\b'; break;
            case 's': bytes += ' '; break;
            case '\\': bytes += '\\'; break;
            case 'x': {
                int value = 0;
                if (i + 2 >= text.size()) return false;
                auto [end, status] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
                if (status != std::errc() || end != text.data() + i + 3) return false;
                bytes += static_cast<char>(value);
                i += 2;
                break;
            }
            default: return false;
        }
    }
    return true;
}

// terminal[+option...]  chunk ...  =>  event ... [...] [locks=L]   (a chunk "+N" lets N ms pass)
KeyCase ParseCase(const std::string& text, int line) {
    KeyCase c;
    c.line = line;
    std::stringstream stream(text);
    std::string token;
    stream >> token;
    std::stringstream options(token);
    std::getline(options, c.terminal, '+');
    for (std::string option; std::getline(options, option, '+');) {
        if (option == "terminfo") {
            c.useTerminfo = true;
        } else if (option == "kitty") {
            c.kittyKeys = true;
        } else if (option == "caps") {
            c.machineLocks |= kLockCaps;
        } else if (option == "num") {
            c.machineLocks |= kLockNum;
        } else {
            c.error = "unknown option " + option;
            return c;
        }
    }
    bool arrow = false;
    while (stream >> token) {
        if (token == "=>") {
            arrow = true;
            break;
        }
        Step step{false, 0, {}};
        int millis = 0;
        if (token.starts_with('+') && ParseNumber(std::string_view(token).substr(1), millis)) {
            step = {true, millis * 1000LL, {}};
        } else if (!Unescape(token, step.bytes)) {
            c.error = "bad bytes " + token;
            return c;
        }
        c.steps.push_back(step);
    }
    if (!arrow || c.steps.empty()) {
        c.error = "expected: terminal, bytes, =>, events";
        return c;
    }
    std::vector<KeyEvent> events;
    bool stillWaiting = false;
    bool none = false;
    while (stream >> token) {
        if (token.starts_with('#')) break;
        KeyEvent event;
        if (token.starts_with("locks=")) {
            const std::string letters = token.substr(6);
            c.expectedLocks = 0;
            for (char l : letters) {
                if (l == 'C') c.expectedLocks |= kLockCaps;
                else if (l == 'N') c.expectedLocks |= kLockNum;
                else if (l != '-') c.error = "bad locks " + token;
            }
            if (!c.error.empty()) return c;
        } else if (token == "...") {
            stillWaiting = true;
        } else if (token == "none") {
            none = true;
        } else if (std::string error = ParseEvent(token, event); error.empty()) {
            events.push_back(event);
        } else {
            c.error = error;
            return c;
        }
    }
    if (none == (!events.empty() || stillWaiting)) {
        c.error = "give events, \"...\", or \"none\"";
        return c;
    }
    c.expected = FormatEvents(events, stillWaiting);
    return c;
}

std::vector<KeyCase> LoadCases() {
    std::vector<KeyCase> cases;
    std::string path = std::string(TARVELIN_TEST_SOURCE_DIR) + "/key_sequences.test";
    std::ifstream file(path);
    if (!file) {
        KeyCase missing;
        missing.terminal = "missing";
        missing.error = "cannot read " + path;
        cases.push_back(missing);
        return cases;
    }
    int line = 0;
    for (std::string text; std::getline(file, text);) {
        ++line;
        size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#') continue;
        cases.push_back(ParseCase(text, line));
    }
    return cases;
}

// ---- The runner ------------------------------------------------------------

void PrintTo(const KeyCase& c, std::ostream* out) { *out << "key_sequences.test:" << c.line; }

class KeySequences : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeySequences, DecodeAsOnAPc) {
    const KeyCase& c = GetParam();
    ASSERT_TRUE(c.error.empty()) << "key_sequences.test:" << c.line << ": " << c.error;

    KeyDecoder decoder;
    if (c.useTerminfo) {
        int status = 0;
        if (setupterm(c.terminal.c_str(), STDOUT_FILENO, &status) != 0 || status != 1) {
            GTEST_SKIP() << "no terminfo entry for " << c.terminal;
        }
        InitialiseKeyDecoder(decoder, c.terminal, true);
        del_curterm(cur_term);
    } else {
        InitialiseKeyDecoder(decoder, c.terminal, false);
    }
    decoder.kittyKeys = c.kittyKeys;
    decoder.machineLocks = c.machineLocks;

    int64_t now = 5'000'000;
    std::vector<KeyEvent> events;
    for (const Step& step : c.steps) {
        if (step.wait) {
            now += step.micros;
            ExpireKeyBytes(decoder, now, events);
        } else {
            FeedKeyBytes(decoder, step.bytes, now, events);
        }
    }
    bool stillWaiting = KeyDecoderDeadline(decoder) != std::numeric_limits<int64_t>::max();
    EXPECT_EQ(FormatEvents(events, stillWaiting), c.expected) << "key_sequences.test:" << c.line;
    if (c.expectedLocks >= 0) {
        EXPECT_EQ(FormatLocks(decoder.machineLocks), FormatLocks(c.expectedLocks)) << "key_sequences.test:" << c.line;
    }
}

std::string CaseName(const ::testing::TestParamInfo<KeyCase>& info) {
    std::string name = "line" + std::to_string(info.param.line) + "_" + info.param.terminal;
    if (info.param.useTerminfo) name += "_terminfo";
    if (info.param.kittyKeys) name += "_kitty";
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(File, KeySequences, ::testing::ValuesIn(LoadCases()), CaseName);

// The deadline follows the latest byte, so a sequence that arrives in pieces is not cut.
TEST(KeyDecoderTimeout, FollowsTheLatestPendingByte) {
    KeyDecoder decoder;
    InitialiseKeyDecoder(decoder, "xterm", false);
    std::vector<KeyEvent> events;
    EXPECT_EQ(KeyDecoderDeadline(decoder), std::numeric_limits<int64_t>::max());
    FeedKeyBytes(decoder, "\x1b", 1000, events);
    EXPECT_EQ(KeyDecoderDeadline(decoder), 1000 + kKeyTimeoutMicros);
    FeedKeyBytes(decoder, "[1;", 1000 + kKeyTimeoutMicros - 1, events);
    EXPECT_EQ(KeyDecoderDeadline(decoder), 1000 + 2 * kKeyTimeoutMicros - 1);
    FeedKeyBytes(decoder, "2R", 1000 + 2 * kKeyTimeoutMicros - 2, events);
    EXPECT_EQ(KeyDecoderDeadline(decoder), std::numeric_limits<int64_t>::max());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].scanCode, 86);
}

// The caller expires the waiting bytes when its wait for more ran out; bytes it
// reads before that join them however late, since a reader that was slow to
// run cannot tell when they came (an F7 parted after its ESC stays F7).
TEST(KeyDecoderTimeout, BytesReadBeforeTheExpiryJoinTheWaitingOnes) {
    KeyDecoder decoder;
    InitialiseKeyDecoder(decoder, "xterm", false);
    std::vector<KeyEvent> events;
    FeedKeyBytes(decoder, "\x1b", 0, events);
    FeedKeyBytes(decoder, "[18~", 10 * kKeyTimeoutMicros, events);
    FeedKeyBytes(decoder, "\x1b", 10 * kKeyTimeoutMicros, events);
    ExpireKeyBytes(decoder, 11 * kKeyTimeoutMicros, events);
    FeedKeyBytes(decoder, "x", 11 * kKeyTimeoutMicros, events);
    EXPECT_EQ(FormatEvents(events, false), "F7 Esc x");
}

// The answer to the kitty keyboard protocol's query is noted, never typed,
// whether the protocol is already on or not.
TEST(KeyDecoderKitty, QueryAnswerIsNotedNotTyped) {
    for (bool on : {false, true}) {
        KeyDecoder decoder;
        InitialiseKeyDecoder(decoder, "xterm-kitty", false);
        decoder.kittyKeys = on;
        std::vector<KeyEvent> events;
        FeedKeyBytes(decoder, "\x1b[?0u", 0, events);
        EXPECT_TRUE(decoder.kittyKeysOffered);
        EXPECT_TRUE(events.empty());
    }
    KeyDecoder silent;
    InitialiseKeyDecoder(silent, "xterm", false);
    std::vector<KeyEvent> events;
    FeedKeyBytes(silent, "\x1b[?62;22c", 0, events);  // device attributes alone: no protocol
    EXPECT_FALSE(silent.kittyKeysOffered);
}

// A sequence that never ends must not pile up: every read would parse it again.
TEST(KeyDecoderOverlong, PendingBytesStayBounded) {
    KeyDecoder decoder;
    InitialiseKeyDecoder(decoder, "xterm", false);
    std::vector<KeyEvent> events;
    FeedKeyBytes(decoder, "\x1b[", 0, events);
    for (int read = 1; read <= 1000; ++read) {
        FeedKeyBytes(decoder, "1;2;3;4;5;", read * 1000, events);
        ASSERT_LE(decoder.pending.size(), 100u) << "read " << read;  // longer than any real sequence
    }
    FeedKeyBytes(decoder, "~a", 1'001'000, events);
    EXPECT_EQ(FormatEvents(events, false), "a");
    EXPECT_EQ(KeyDecoderDeadline(decoder), std::numeric_limits<int64_t>::max());
}

// Once an overlong sequence is being dropped, its rest is read by the grammar a
// whole sequence is read with: a parameter byte after an intermediate ends it
// (and is a key), as it does when every byte comes in one read.
TEST(KeyDecoderOverlong, InPiecesGivesTheKeysOfOneRead) {
    const std::string bytes = "\x1b[" + std::string(67, '>') + "+>>>>\x1b[A";
    KeyDecoder whole;
    InitialiseKeyDecoder(whole, "xterm", false);
    std::vector<KeyEvent> wholeKeys;
    FeedKeyBytes(whole, bytes, 0, wholeKeys);
    ExpireKeyBytes(whole, KeyDecoderDeadline(whole), wholeKeys);

    KeyDecoder split;
    InitialiseKeyDecoder(split, "xterm", false);
    std::vector<KeyEvent> splitKeys;
    for (size_t at = 0; at < bytes.size(); at += 8) FeedKeyBytes(split, bytes.substr(at, 8), 0, splitKeys);
    ExpireKeyBytes(split, KeyDecoderDeadline(split), splitKeys);
    EXPECT_EQ(FormatEvents(splitKeys, false), FormatEvents(wholeKeys, false));
    EXPECT_NE(FormatEvents(wholeKeys, false).find("Up"), std::string::npos) << "the Up arrow after it";
}

}  // namespace
}  // namespace tarvelin
