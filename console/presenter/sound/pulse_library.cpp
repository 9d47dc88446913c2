// SPDX-License-Identifier: GPL-3.0-or-later
// libpulse, loaded once for the run.
#ifdef TARVELIN_HAVE_PULSE

#include "sound/pulse_library.h"

#include "sound/sound_library.h"

namespace tarvelin {

// Fills a table of pa_ functions on the first call; later calls get the same pointer, null
// included, so a failed load is never retried.
const PulseLibrary* LoadPulseLibrary() {
    static const PulseLibrary* const loaded = [] {
        static PulseLibrary library;
// One name gives both the symbol string and the field, so a member must be spelled like its pa_
// function.
#define TARVELIN_PULSE_SYMBOL(name) LibrarySymbol{"pa_" #name, reinterpret_cast<void**>(&library.name)},
        const bool found = LoadSoundLibrary(kPulseLibraryName, {TARVELIN_PULSE_CALLS(TARVELIN_PULSE_SYMBOL)});
#undef TARVELIN_PULSE_SYMBOL
        return found ? &library : nullptr;
    }();
    return loaded;
}

}  // namespace tarvelin

#endif
