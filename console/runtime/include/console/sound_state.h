// SPDX-License-Identifier: GPL-3.0-or-later
// Music settings of the running program (PlayTune's modes persist between calls).
#pragma once

namespace tarvelin {

enum class Articulation { Normal, Legato, Staccato };

struct SoundState {
    bool background = false;  // MB selected: tunes and tones queue without waiting
    Articulation articulation = Articulation::Normal;
    int tempo = 120;
    int octave = 4;
    int length = 4;
};

}  // namespace tarvelin
