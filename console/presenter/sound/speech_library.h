// SPDX-License-Identifier: GPL-3.0-or-later
// The functions of espeak-ng the speech calls, found at run time. Private to
// the sound code.
#pragma once

#include <espeak-ng/speak_lib.h>

namespace tarvelin {

constexpr const char* kSpeechLibraryName = "libespeak-ng.so.1";

// Each entry `x` is espeak-ng's `espeak_x`.
// clang-format off
#define TARVELIN_SPEECH_CALLS(CALL) \
    CALL(Initialize) \
    CALL(SetSynthCallback) \
    CALL(Synth)
// clang-format on

struct SpeechLibrary {
#define TARVELIN_SPEECH_MEMBER(name) decltype(&::espeak_##name) name = nullptr;
    TARVELIN_SPEECH_CALLS(TARVELIN_SPEECH_MEMBER)
#undef TARVELIN_SPEECH_MEMBER
};

// Loaded on the first call; null when libespeak-ng1 is not installed.
const SpeechLibrary* LoadSpeechLibrary();

}  // namespace tarvelin
