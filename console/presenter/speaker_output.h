// Audible output of the machine's speaker queue, for the presenter.
#pragma once

#include <cstdint>
#include <memory>

#include "console/machine/machine_block.h"

namespace tarvelin {

struct SpeakerOutput;  // private to the sound code

// What the output asks the sound device for: 16-bit signed mono at this rate,
// in blocks of 10 ms.
constexpr int kSpeakerSampleRate = 48000;
constexpr int kSpeakerBlockSamples = 480;

// Opens the sound device and starts following the speaker queue. Returns null
// when there is no sound (built without SDL2, or no device): the presenter then
// simply has a silent speaker.
std::unique_ptr<SpeakerOutput, void (*)(SpeakerOutput*)> StartSpeakerOutput(MachineBlock& block);

// Whether this build can play sound at all (it was built with SDL2).
bool SpeakerOutputBuiltIn();

// The latest tone the output began to sound: when it was queued to start, and
// when its first audible sample left the output for the device, whose own
// buffer comes on top (both on the machine clock).
struct SpeakerOnset {
    int64_t toneStartMicros = -1;
    int64_t firstSampleMicros = -1;
};
SpeakerOnset LatestSpeakerOnset(const SpeakerOutput& output);

}  // namespace tarvelin
