// SPDX-License-Identifier: GPL-3.0-or-later
// espeak-ng, loaded once for the run.
#ifdef TARVELIN_HAVE_ESPEAK

#include "sound/speech_library.h"

#include "sound/sound_library.h"

namespace tarvelin {

const SpeechLibrary* LoadSpeechLibrary() {
    // The initialiser runs once even when threads race to call it, and a null result is kept too:
    // a failed load is not tried again.
    static const SpeechLibrary* const loaded = [] {
        static SpeechLibrary library;
// `Synth`, for example, pairs the name "espeak_Synth" with the address of `library.Synth`.
#define TARVELIN_SPEECH_SYMBOL(name) LibrarySymbol{"espeak_" #name, reinterpret_cast<void**>(&library.name)},
        const bool found = LoadSoundLibrary(kSpeechLibraryName, {TARVELIN_SPEECH_CALLS(TARVELIN_SPEECH_SYMBOL)});
#undef TARVELIN_SPEECH_SYMBOL
        return found ? &library : nullptr;
    }();
    return loaded;
}

}  // namespace tarvelin

#endif
