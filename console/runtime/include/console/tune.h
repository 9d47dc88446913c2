// SPDX-License-Identifier: GPL-3.0-or-later
// The PC music macro notation of PlayTune: a tune text becomes a list of notes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/sound_state.h"

namespace tarvelin {

struct TuneNote {
    double frequency;      // Hz; 0 for a pause
    int64_t soundMicros;   // how long it sounds (the articulation's share)
    int64_t lengthMicros;  // until the next note may start
    bool background;       // the music mode in force for this note
};

// The pitch of note `index` of the seven PC octaves, 0 = C of octave 0. Octave 2
// holds A 440, octave 3 begins at the C of 523.25 Hz that the PC calls middle C.
double NoteFrequency(int index);

// Reads `text` under `settings`, applying its commands to them as it goes.
// Returns nothing when the text breaks the notation; `settings` is then
// unspecified, so callers pass a copy and keep it only on success.
std::optional<std::vector<TuneNote>> ParseTune(std::string_view text, SoundState& settings);

}  // namespace tarvelin
