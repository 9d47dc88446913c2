// SPDX-License-Identifier: GPL-3.0-or-later
// Follows the machine's speaker queue with the sound hardware. A keeper thread
// makes every call that starts or stops the sound: it reaches the desktop's
// sound server if there is one (its stream corked while quiet, let go after a
// longer spell), else opens an
// SDL audio device (closed while quiet), and wakes for the next audible tone
// through the queue's `listened` flag. A server's click stream it writes
// itself, a burst at a time.
#include "console/presenter/speaker_output.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "console/machine/futex.h"
#include "sound/speaker_state.h"

namespace tarvelin {
namespace {

constexpr int64_t kBlockMicros = 1000000LL * kSpeakerBlockSamples / kSpeakerSampleRate;
// A click stream is given more silence this long before what it holds runs out.
constexpr int64_t kClicksRefillMicros = 250000;
// Longer than the rests in a tune, shorter than a countdown's second.
constexpr int64_t kSteadyBeforeClicksMicros = 300000;

enum FirstOpening { kOpening, kOpened, kNotOpened };

// The server is the desktop's own way to sound; a driver named for SDL is the
// user's choice (or a test's) and goes through SDL.
SoundPath Reach(SpeakerOutput& output) {
    const char* sdlDriver = std::getenv("SDL_AUDIODRIVER");
    if ((sdlDriver == nullptr || *sdlDriver == '\0') && ConnectSoundServer(output)) return SoundPath::Server;
    if (OpenSdlDevice(output)) {
        output.opens.fetch_add(1);
        output.open.store(true);
        return SoundPath::Sdl;
    }
    return SoundPath::None;
}

bool StartSound(SpeakerOutput& output) {
    bool started = false;
    if (output.path == SoundPath::Server) {
        started = StartServerStream(output);
        if (!started) {  // the server went away or restarted: reach it again
            DisconnectSoundServer(output);
            started = ConnectSoundServer(output) && StartServerStream(output);
        }
        output.started.store(true);
    } else {
        started = OpenSdlDevice(output);
    }
    if (!started) return false;
    output.opens.fetch_add(1);
    output.open.store(true);
    return true;
}

void StopSound(SpeakerOutput& output) {
    if (output.path == SoundPath::Server) {
        CorkServerStream(output);
    } else {
        CloseSdlDevice(output);
    }
    output.open.store(false);
}

// A sound server's click stream: each burst is written as it comes, and more
// silence before what was written runs out; after the hold without a tone,
// or for a tone the steady stream must play, the stream stops.
void KeepClicks(SpeakerOutput& output) {
    std::atomic<uint32_t>& listened = output.block.speaker.listened;
    listened.store(1);
    if (output.stopping.load() != 0) return;
    if (output.AudibleQueued()) {
        // A burst goes whole: a tone that follows the last one at once wakes the wait.
        const int64_t window = output.FollowingToneWindowMicros();
        if (window > 0) {
            FutexWait(listened, 1, window);
            return;
        }
        listened.store(0);
        if (WriteServerClicks(output)) return;
        // The clicks written go on being heard first.
        const int64_t heard = output.lastAudibleMonotonic.load() - MonotonicMicros();
        if (heard > 0) FutexWait(output.stopping, 0, heard);
        StopSound(output);
        return;
    }
    const int64_t now = MonotonicMicros();
    const int64_t quiet = now - output.lastAudibleMonotonic.load();
    if (quiet >= output.holdMicros) {
        listened.store(0);
        StopSound(output);
        return;
    }
    const int64_t refill = output.clicksQueuedUntilMonotonic - kClicksRefillMicros - now;
    if (refill <= 0) {
        ExtendServerClicks(output);
        return;
    }
    FutexWait(listened, 1, std::min(output.holdMicros - quiet, refill));
}

void Keep(SpeakerOutput& output) {
    output.path = Reach(output);
    output.firstOpening.store(output.path != SoundPath::None ? kOpened : kNotOpened);
    output.firstOpening.notify_one();
    std::atomic<uint32_t>& listened = output.block.speaker.listened;
    while (output.path != SoundPath::None && output.stopping.load() == 0) {
        if (output.open.load() && output.path == SoundPath::Server && ServerPlaysClicks(output)) {
            KeepClicks(output);
            continue;
        }
        if (output.open.load()) {
            const int64_t quiet = MonotonicMicros() - output.lastAudibleMonotonic.load();
            // Where the server takes clicks, a quiet steady stream stops soon,
            // so that ticks after a longer sound (a word read out) go as clicks.
            const int64_t hold = output.path == SoundPath::Server && ServerPlaysClicksOnTime(output)
                                     ? std::min(output.holdMicros, kSteadyBeforeClicksMicros)
                                     : output.holdMicros;
            if (output.startsSlowly.load()) {
                FutexWait(output.stopping, 0, -1);
            } else if (quiet >= hold && output.started.load()) {
                StopSound(output);
            } else {
                // Held long enough but not started yet: look again a block later.
                FutexWait(output.stopping, 0, std::max(hold - quiet, kBlockMicros));
            }
            continue;
        }
        listened.store(1);
        if (output.stopping.load() != 0) break;
        if (!output.AudibleQueued()) {
            const int64_t quiet = MonotonicMicros() - output.lastAudibleMonotonic.load();
            if (output.path != SoundPath::Server || !ServerStreamHeld(output)) {
                SleepWhileRaised(listened);
            } else if (quiet >= output.letGoMicros) {
                LetGoOfServerStream(output);
                output.streamsLetGo.fetch_add(1);
            } else {
                FutexWait(listened, 1, output.letGoMicros - quiet);
            }
            continue;
        }
        // A burst goes to a sound server whole (a tone that follows the last one
        // at once wakes the wait): its clicks go in one piece.
        const int64_t window = output.path == SoundPath::Server && ServerPlaysClicksOnTime(output)
                                   ? output.FollowingToneWindowMicros()
                                   : 0;
        if (window > 0) {
            FutexWait(listened, 1, window);
            continue;
        }
        listened.store(0);
        // Sound that cannot be started again (the device or the server went
        // away) misses this burst of tones; the next tone tries again.
        if (!StartSound(output)) output.spans.clear();
    }
    listened.store(0);
    if (output.open.load() && output.path == SoundPath::Sdl) StopSound(output);
    if (output.path == SoundPath::Server) DisconnectSoundServer(output);
    else EndSdlThread();  // SDL was tried only where no server was reached
}

void Close(SpeakerOutput* output) {
    output->stopping.store(1);
    FutexWakeAll(output->stopping);
    WakeIfRaised(output->block.speaker.listened);
    output->keeper.join();
    delete output;
}

}  // namespace

std::unique_ptr<SpeakerOutput, void (*)(SpeakerOutput*)> StartSpeakerOutput(MachineBlock& block, int64_t holdMicros,
                                                                            int64_t letGoMicros) {
    if (!SpeakerOutputFound()) return {nullptr, Close};
    auto output = std::make_unique<SpeakerOutput>(block, holdMicros);
    output->letGoMicros = letGoMicros;
    output->keeper = std::thread(Keep, std::ref(*output));
    pthread_setname_np(output->keeper.native_handle(), "tarvelin-sound");
    output->firstOpening.wait(kOpening);
    if (output->firstOpening.load() == kNotOpened) {
        output->keeper.join();
        return {nullptr, Close};
    }
    return {output.release(), Close};
}

bool SpeakerOutputFound() { return SoundServerFound() || SdlFound(); }

std::string SoundBackEndsFound() {
    std::string found;
    if (SoundServerFound()) found = "libpulse (the desktop's sound server)";
    if (SdlFound()) found += found.empty() ? "SDL2" : ", SDL2";
    return found;
}

size_t PlayBesideSpeaker(SpeakerOutput& output, const int16_t* samples, size_t count) {
    const uint32_t written = output.besideWritten.load(std::memory_order_relaxed);
    const uint32_t room = SpeakerOutput::kBesideSamples - (written - output.besideRead.load(std::memory_order_acquire));
    const size_t taken = std::min<size_t>(count, room);
    for (size_t i = 0; i < taken; ++i) output.beside[(written + i) % SpeakerOutput::kBesideSamples] = samples[i];
    output.besideWritten.store(written + static_cast<uint32_t>(taken), std::memory_order_seq_cst);
    WakeIfRaised(output.block.speaker.listened);  // a stopped sound starts for them
    return taken;
}

}  // namespace tarvelin
