// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal input: any bytes decode without fault, nothing is left waiting once
// the time is up, and bytes that arrive in pieces (each within the time a
// sequence may take, all within the time an answer may take) give the same
// keys as one read of them all, with the waiting bytes looked at between pieces.
#include <fuzzer/FuzzedDataProvider.h>

#include <limits>
#include <random>

#include "console/presenter/key_decoder.h"
#include "fuzz/fuzz_support.h"

namespace tarvelin {
namespace {

const KeyDecoder& Prototype(size_t terminal) {
    static const KeyDecoder decoders[] = {
        [] {
            KeyDecoder d;
            InitialiseKeyDecoder(d, "xterm-256color", false);
            return d;
        }(),
        [] {
            KeyDecoder d;
            InitialiseKeyDecoder(d, "linux", false);
            return d;
        }(),
        [] {
            KeyDecoder d;
            InitialiseKeyDecoder(d, "rxvt-unicode", false);
            return d;
        }(),
    };
    return decoders[terminal % std::size(decoders)];
}

// Until nothing waits: an answer settled at its time may leave another behind it.
void ExpireAll(KeyDecoder& decoder, std::vector<KeyEvent>& keys) {
    for (int64_t deadline; (deadline = KeyDecoderDeadline(decoder)) != std::numeric_limits<int64_t>::max();) {
        ExpireKeyBytes(decoder, deadline, keys);
    }
    FUZZ_REQUIRE(decoder.pending.empty());
}

bool SameKey(const KeyEvent& a, const KeyEvent& b) {
    return a.scanCode == b.scanCode && a.shift == b.shift && a.character == b.character && a.flags == b.flags;
}

}  // namespace
}  // namespace tarvelin

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    FuzzedDataProvider in(data, size);
    const KeyDecoder& prototype = Prototype(in.ConsumeIntegral<uint8_t>());
    std::minstd_rand pieces(in.ConsumeIntegral<uint32_t>());
    std::string bytes = in.ConsumeRemainingBytesAsString();

    KeyDecoder whole = prototype;
    std::vector<KeyEvent> wholeKeys;
    FeedKeyBytes(whole, bytes, 0, wholeKeys);
    ExpireAll(whole, wholeKeys);

    KeyDecoder split = prototype;
    std::vector<KeyEvent> splitKeys;
    int64_t now = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t length = std::min<size_t>(bytes.size() - at, 1 + pieces() % 8);
        FeedKeyBytes(split, std::string_view(bytes).substr(at, length), now, splitKeys);
        at += length;
        // Before the waiting bytes expire, and before any answer's time is up.
        now = std::min(now + static_cast<int64_t>(pieces() % kKeyTimeoutMicros), kAnswerWaitMicros - 1);
        ExpireKeyBytes(split, now, splitKeys);
    }
    ExpireAll(split, splitKeys);

    FUZZ_REQUIRE(wholeKeys.size() == splitKeys.size());
    for (size_t i = 0; i < wholeKeys.size(); ++i) FUZZ_REQUIRE(SameKey(wholeKeys[i], splitKeys[i]));
    return 0;
}
