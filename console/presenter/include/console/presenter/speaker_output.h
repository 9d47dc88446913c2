// SPDX-License-Identifier: GPL-3.0-or-later
// Audible output of the machine's speaker queue, for the presenter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "console/machine/machine_block.h"

namespace tarvelin {

struct SpeakerOutput;  // private to the sound code

// What the output asks the sound device for: 16-bit signed mono at this rate,
// in blocks of 10 ms.
constexpr int kSpeakerSampleRate = 48000;
constexpr int kSpeakerBlockSamples = 480;

// Sound kept running wakes the process (and a sound server) even while it
// plays silence, so the output stops it after this long without an audible
// tone and starts it again for the next one: a sound server's stream is
// corked, an SDL device closed (unless it is slow to start: then it stays open).
constexpr int64_t kSpeakerHoldMicros = 2000000;
// A corked stream still keeps a sound server's sink running: it is let go
// after this long without a tone, and made again for the next one.
constexpr int64_t kServerLetGoMicros = 5000000;

// Reaches the desktop's sound server (libpulse), or else opens an SDL sound
// device, and starts following the speaker queue. A driver named in
// SDL_AUDIODRIVER goes through SDL. Returns null when there is no sound (neither
// library found, or nothing opens): the presenter then simply has a silent
// speaker. `holdMicros`: how long quiet sound keeps running; `letGoMicros`:
// how long a server's quiet stream is kept.
std::unique_ptr<SpeakerOutput, void (*)(SpeakerOutput*)> StartSpeakerOutput(MachineBlock& block,
                                                                            int64_t holdMicros = kSpeakerHoldMicros,
                                                                            int64_t letGoMicros = kServerLetGoMicros);

// The sound libraries are loaded at run time: whether this machine can play
// sound at all (libpulse or SDL2 installed, and this build made for it).
bool SpeakerOutputFound();

// The sound back ends found, in the order they are tried, for the user to
// read ("libpulse (the desktop's sound server), SDL2"); empty when the
// speaker stays silent.
std::string SoundBackEndsFound();
// What a run says, once, where it finds none.
constexpr const char* kNoSoundNotice = "No sound library found (libpulse0 or libsdl2-2.0-0): the speaker stays silent.";

// Plays other sound (speech, say) beside the speaker's tones, mixed in as soon
// as the sound runs: 16-bit signed mono at kSpeakerSampleRate, from one thread
// at a time. Starts the sound when it is stopped, and keeps it running while
// these play. Returns how many samples were taken: those that did not fit in
// the output's 1.4 s are left for the caller to offer again.
size_t PlayBesideSpeaker(SpeakerOutput& output, const int16_t* samples, size_t count);

}  // namespace tarvelin
