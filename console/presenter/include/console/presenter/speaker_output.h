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

// An open sound device wakes its process about a hundred times a second even
// when it plays silence, so the output closes it after this long without an
// audible tone and opens it again for the next one (unless the device is slow
// to start: then it stays open).
constexpr int64_t kSpeakerHoldMicros = 2000000;

// Opens the sound device and starts following the speaker queue. Returns null
// when there is no sound (built without SDL2, or no device): the presenter then
// simply has a silent speaker. `holdMicros`: how long a quiet device stays open.
std::unique_ptr<SpeakerOutput, void (*)(SpeakerOutput*)> StartSpeakerOutput(MachineBlock& block,
                                                                            int64_t holdMicros = kSpeakerHoldMicros);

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

// How often the output has opened the sound device, whether it is open now,
// and whether it stays open because it starts too slowly to be closed.
struct SpeakerDeviceState {
    int opens = 0;
    bool open = false;
    bool keptOpen = false;
};
SpeakerDeviceState CurrentSpeakerDevice(const SpeakerOutput& output);

}  // namespace tarvelin
