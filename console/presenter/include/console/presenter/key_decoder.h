// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal input bytes to PC key events: scan code, shift state and character,
// as a PC keyboard would have reported the same key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/machine/machine_block.h"
#include "console/presenter/key_sequences.h"

namespace tarvelin {

// A lone Esc, or a sequence that stops half-way, is resolved after this long
// without a further byte. A loaded machine or a network link can part one
// key's bytes by tens of milliseconds; a tenth of a second still feels
// immediate for the Esc key itself.
constexpr int64_t kKeyTimeoutMicros = 100000;

// With the kitty keyboard protocol the Esc key comes as a sequence of its own,
// so a lone ESC byte can only be the start of one that was parted: it may wait longer.
constexpr int64_t kKittyKeyTimeoutMicros = 500000;

// An answer to a start-up question (a control string) is held back until its
// terminator; one that has not ended this long after it began was typed keys,
// and they go on as such. As long as the terminal is given for its last answer.
constexpr int64_t kAnswerWaitMicros = 500000;

// No terminal sends a longer control sequence: one that runs on past this is
// a fault or a flood, and is dropped (with the rest of it as it arrives).
constexpr size_t kLongestControlSequence = 64;

// An answer in a control string that runs on past this is no answer: the
// bytes after are read as keys again.
constexpr size_t kLongestAnswer = 1024;

struct KeyTrieNode {
    uint8_t byte;
    bool hasMeaning;  // a known sequence ends here
    KeyMeaning meaning;
    int32_t firstChild;   // -1: none
    int32_t nextSibling;  // -1: none
};

struct KeyDecoder {
    std::vector<KeyTrieNode> trie;     // node 0 is the root
    std::string pending;               // bytes that may still be the start of a sequence
    int64_t pendingSinceMicros = 0;    // arrival of the latest pending byte
    bool droppingSequence = false;     // the rest of an overlong control sequence is to be dropped
    bool droppingCsi = false;          // it is a CSI sequence (intermediate bytes may come)
    bool droppedIntermediate = false;  // an intermediate byte came: no parameter may follow
    // The pending bytes begin with what may be an answer to a start-up question
    // (ESC P ... or ESC _ ... up to ESC \), held back since then; -1: they do not.
    int64_t answerSinceMicros = -1;
    TerminalKind kind = TerminalKind::XtermLike;

    // The kitty keyboard protocol: keys come as CSI code ; modifiers u (and the
    // functional keys' forms) with the exact modifiers and the lock states.
    bool kittyKeys = false;         // the terminal was told to send them so
    bool kittyKeysOffered = false;  // it answered the protocol's query (CSI ? flags u)
    // The keyboard's own Caps Lock and Num Lock (kLockCaps | kLockNum) as its
    // keys last reported them; -1 before the first report.
    int keyboardLocks = -1;
    // The machine's lock flags: the caller puts them here before feeding bytes
    // and stores them back after. A letter's case follows them, not the
    // keyboard's lock, and they follow the keyboard's lock when it changes
    // (the user pressed the lock key), as the BIOS's flags do on a PC.
    uint8_t machineLocks = 0;
};

// With useTerminfo the caller has already called setupterm for this terminal.
void InitialiseKeyDecoder(KeyDecoder& decoder, std::string_view terminalName, bool useTerminfo);

// Appends the keys these bytes complete; a tail that may be the start of a
// sequence waits for more bytes or for KeyDecoderDeadline. Bytes fed before
// the waiting ones were expired join them, however late: a reader that was
// slow to run cannot tell when they came.
void FeedKeyBytes(KeyDecoder& decoder, std::string_view bytes, int64_t nowMicros, std::vector<KeyEvent>& events);

// When the pending bytes must be resolved (same clock as nowMicros); INT64_MAX if none wait.
// The rest of an overlong sequence counts as waiting: a pause ends it.
int64_t KeyDecoderDeadline(const KeyDecoder& decoder);

// Resolves the pending bytes if their deadline has come.
void ExpireKeyBytes(KeyDecoder& decoder, int64_t nowMicros, std::vector<KeyEvent>& events);

}  // namespace tarvelin
