// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's sound through an SDL audio device, where no sound server is
// reached (ALSA, or a driver named by SDL_AUDIODRIVER). An open device wakes
// its process about a hundred times a second even while it plays silence, so
// the keeper closes it when quiet: closing also quits SDL's audio subsystem,
// whose back ends have threads of their own.
#include "sound/speaker_state.h"

#ifdef TARVELIN_HAVE_SDL2

#include "sound/quiet_stderr.h"
#include "sound/sdl_library.h"

namespace tarvelin {
namespace {

// Called only once the library was found (`OpenSdlDevice`).
const SdlLibrary& Sdl() { return *LoadSdlLibrary(); }

constexpr double kSdlLagMicros = 25000;  // two blocks, and room for a late callback
// A device whose third block is asked for later than this after it opened
// starts too slowly to be closed (some drivers take seconds): closing it
// would cost the first tones of every burst.
constexpr int kStartBlocks = 3;
constexpr int64_t kSlowStartMicros = 150000;

void Fill(void* userdata, Uint8* stream, int bytes) {
    auto& output = *static_cast<SpeakerOutput*>(userdata);
    output.Render(reinterpret_cast<int16_t*>(stream), bytes / 2);
    if (++output.blocksSinceOpened == kStartBlocks) {
        if (MonotonicMicros() - output.openedMonotonic > kSlowStartMicros) output.startsSlowly.store(true);
        output.started.store(true);
    }
}

}  // namespace

bool OpenSdlDevice(SpeakerOutput& output) {
    if (LoadSdlLibrary() == nullptr) return false;
    QuietStderr quiet;
    Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the presenter handles its signals itself
    Sdl().SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tarvelin");
    if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kSpeakerSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kSpeakerBlockSamples;
    wanted.callback = Fill;
    wanted.userdata = &output;
    SDL_AudioSpec obtained{};
    output.lagMicros = kSdlLagMicros;
    output.PrepareStart();
    output.blocksSinceOpened = 0;
    output.started.store(false);
    output.openedMonotonic = MonotonicMicros();
    output.device = Sdl().OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts to the device's format
    if (output.device == 0) {
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Sdl().PauseAudioDevice(output.device, 0);
    return true;
}

void CloseSdlDevice(SpeakerOutput& output) {
    Sdl().CloseAudioDevice(output.device);  // joins the device's thread
    Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    output.device = 0;
}

void EndSdlThread() {
    if (LoadSdlLibrary() != nullptr) Sdl().TLSCleanup();
}  // SDL keeps per-thread data for threads it did not make

bool SdlFound() { return LoadSdlLibrary() != nullptr; }

}  // namespace tarvelin

#else  // built without SDL2

namespace tarvelin {

bool OpenSdlDevice(SpeakerOutput&) { return false; }
void CloseSdlDevice(SpeakerOutput&) {}
void EndSdlThread() {}
bool SdlFound() { return false; }

}  // namespace tarvelin

#endif
