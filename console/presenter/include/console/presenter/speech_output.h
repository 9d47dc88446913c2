// SPDX-License-Identifier: GPL-3.0-or-later
// Speech for the presenter: what the program asks to be said (the machine's
// speech request), synthesised by espeak-ng and played beside the speaker's
// tones through the same sound output, so that one process owns the sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "console/machine/machine_block.h"
#include "console/presenter/speaker_output.h"

namespace tarvelin {

struct SpeechOutput;  // private to the sound code

// Starts following the speech requests: each is said once the audible tones
// queued before it have ended, and a newer request (an empty one stops) cuts it
// within a fifth of a second. Tells the machine whether speech is there: it
// is not without libespeak-ng1 or without `speaker` (no sound).
std::unique_ptr<SpeechOutput, void (*)(SpeechOutput*)> StartSpeechOutput(MachineBlock& block, SpeakerOutput* speaker);

// libespeak-ng1 is installed (and this build can use it).
bool SpeechEngineFound();

// `text` (words, or phonemes in [[ ]]) as 16-bit mono samples at
// kSpeakerSampleRate; none without the engine.
std::vector<int16_t> SynthesiseSpeech(std::string_view text);

}  // namespace tarvelin
