// SPDX-License-Identifier: GPL-3.0-or-later
// The sound libraries are loaded when the speaker first needs them, not linked:
// a text-mode program runs without them (silently), and a package need not
// pull them in. Private to the sound code.
#pragma once

#include <initializer_list>
#include <string>

namespace tarvelin {

// One function of a library: its name there, and where its address goes.
struct LibrarySymbol {
    const char* name;
    void** slot;
};

// Opens the library `soname` for the rest of the run and fills every slot.
// False when it is not installed or lacks one of them (too old a version).
bool LoadSoundLibrary(const char* soname, std::initializer_list<LibrarySymbol> symbols);

}  // namespace tarvelin
