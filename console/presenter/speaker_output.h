// Audible output of the machine's speaker queue, for the presenter.
#pragma once

#include <memory>

#include "console/machine/machine_block.h"

namespace tarvelin {

struct SpeakerOutput;  // private to the sound code

// Opens the sound device and starts following the speaker queue. Returns null
// when there is no sound (built without SDL2, or no device): the presenter then
// simply has a silent speaker.
std::unique_ptr<SpeakerOutput, void (*)(SpeakerOutput*)> StartSpeakerOutput(MachineBlock& block);

}  // namespace tarvelin
