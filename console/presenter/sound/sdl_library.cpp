// SPDX-License-Identifier: GPL-3.0-or-later
// SDL2, loaded once for the run.
#ifdef TARVELIN_HAVE_SDL2

#include "sound/sdl_library.h"

#include "sound/sound_library.h"

namespace tarvelin {

// The first call's outcome is kept, failure included: a library not found then is not looked for
// again, and threads calling meanwhile wait for that one load.
const SdlLibrary* LoadSdlLibrary() {
    static const SdlLibrary* const loaded = [] {
        static SdlLibrary library;
#define TARVELIN_SDL_SYMBOL(name) LibrarySymbol{"SDL_" #name, reinterpret_cast<void**>(&library.name)},
        const bool found = LoadSoundLibrary(kSdlLibraryName, {TARVELIN_SDL_CALLS(TARVELIN_SDL_SYMBOL)});
#undef TARVELIN_SDL_SYMBOL
        // A missing function leaves the slots before it filled, so callers get null rather than a
        // partly filled table.
        return found ? &library : nullptr;
    }();
    return loaded;
}

}  // namespace tarvelin

#endif
