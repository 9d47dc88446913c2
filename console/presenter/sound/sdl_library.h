// SPDX-License-Identifier: GPL-3.0-or-later
// The functions of SDL2 the speaker calls, found at run time. Private to the
// sound code.
#pragma once

#include <SDL.h>

namespace tarvelin {

constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// Each entry `x` is SDL's `SDL_x`.
// clang-format off
#define TARVELIN_SDL_CALLS(CALL) \
    CALL(SetHint) \
    CALL(InitSubSystem) \
    CALL(QuitSubSystem) \
    CALL(OpenAudioDevice) \
    CALL(PauseAudioDevice) \
    CALL(CloseAudioDevice) \
    CALL(TLSCleanup)
// clang-format on

struct SdlLibrary {
#define TARVELIN_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
    TARVELIN_SDL_CALLS(TARVELIN_SDL_MEMBER)
#undef TARVELIN_SDL_MEMBER
};

// Loaded on the first call; null when SDL2 is not installed.
const SdlLibrary* LoadSdlLibrary();

}  // namespace tarvelin
