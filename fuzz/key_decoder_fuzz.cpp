// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal input: any bytes decode without fault, nothing is left waiting once
// the time is up, and bytes that arrive in pieces (each within the time a
// sequence may take) give the same keys as one read of them all.
#include <fuzzer/FuzzedDataProvider.h>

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
    ExpireKeyBytes(whole, KeyDecoderDeadline(whole), wholeKeys);
    FUZZ_REQUIRE(whole.pending.empty());

    KeyDecoder split = prototype;
    std::vector<KeyEvent> splitKeys;
    int64_t now = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t length = std::min<size_t>(bytes.size() - at, 1 + pieces() % 8);
        FeedKeyBytes(split, std::string_view(bytes).substr(at, length), now, splitKeys);
        at += length;
        now += static_cast<int64_t>(pieces() % kKeyTimeoutMicros);  // before the waiting bytes expire
    }
    ExpireKeyBytes(split, KeyDecoderDeadline(split), splitKeys);
    FUZZ_REQUIRE(split.pending.empty());

    FUZZ_REQUIRE(wholeKeys.size() == splitKeys.size());
    for (size_t i = 0; i < wholeKeys.size(); ++i) FUZZ_REQUIRE(SameKey(wholeKeys[i], splitKeys[i]));
    return 0;
}
