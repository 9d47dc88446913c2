// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a sound library at run time. It stays loaded for the run: libpulse
// and SDL keep threads and handlers that an unload would pull out from under
// them.
#include "sound/sound_library.h"

#include <dlfcn.h>

namespace tarvelin {

bool LoadSoundLibrary(const char* soname, std::initializer_list<LibrarySymbol> symbols) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    for (const LibrarySymbol& symbol : symbols) {
        *symbol.slot = dlsym(library, symbol.name);
        if (*symbol.slot == nullptr) return false;
    }
    return true;
}

}  // namespace tarvelin
