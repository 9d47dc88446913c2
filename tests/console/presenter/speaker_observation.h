// SPDX-License-Identifier: GPL-3.0-or-later
// What the sound tests and the latency benchmark watch of a running speaker
// output, read from its state (console_presenter_internals).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "console/presenter/speaker_output.h"
#include "sound/speaker_state.h"

namespace tarvelin {

// The latest tone the output began to sound: when it was queued to start, and
// when its first audible sample left the output for the device, whose own
// buffer comes on top (both on the machine clock).
struct SpeakerOnset {
    int64_t toneStartMicros = -1;
    int64_t firstSampleMicros = -1;
};
inline SpeakerOnset LatestSpeakerOnset(const SpeakerOutput& output) {
    return {output.onsetStart.load(std::memory_order_relaxed), output.onsetSample.load(std::memory_order_relaxed)};
}

// When the first sample another source played beside the tones (speech) after
// a pause left the output (machine clock), as onsets do.
inline int64_t LatestBesideOnset(const SpeakerOutput& output) {
    return output.besideOnsetSample.load(std::memory_order_relaxed);
}

// How often the output has started the sound (opened the device, uncorked or
// made the stream), how often a server's quiet stream was let go, whether it runs now, whether it stays open because it
// starts too slowly to be stopped, and whether it goes to a sound server.
struct SpeakerDeviceState {
    int opens = 0;
    int streamsLetGo = 0;  // a sound server's streams let go after a quiet spell
    bool open = false;
    bool keptOpen = false;
    bool server = false;
};
inline SpeakerDeviceState CurrentSpeakerDevice(const SpeakerOutput& output) {
    return {output.opens.load(), output.streamsLetGo.load(), output.open.load(), output.startsSlowly.load(),
            output.path == SoundPath::Server};
}

// Which of the sound back ends this machine has (SoundBackEndsFound names them).
inline bool SdlSpeakerFound() { return SoundBackEndsFound().find("SDL2") != std::string::npos; }
inline bool ServerSpeakerFound() { return SoundBackEndsFound().find("libpulse") != std::string::npos; }

}  // namespace tarvelin
