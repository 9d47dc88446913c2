// SPDX-License-Identifier: GPL-3.0-or-later
// Tune texts: any text either breaks the notation or becomes notes a speaker
// can play (pitches of the seven octaves, lengths that add up), with settings
// left in their ranges.
#include <cmath>

#include "console/tune.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    SoundState settings;
    std::optional<std::vector<TuneNote>> notes =
        ParseTune(std::string_view(reinterpret_cast<const char*>(data), size), settings);
    if (!notes) return 0;
    FUZZ_REQUIRE(notes->size() <= size);
    for (const TuneNote& note : *notes) {
        FUZZ_REQUIRE(note.frequency == 0 ||
                     (note.frequency >= NoteFrequency(-1) && note.frequency <= NoteFrequency(84)));
        FUZZ_REQUIRE(note.lengthMicros > 0 && note.soundMicros > 0 && note.soundMicros <= note.lengthMicros);
    }
    FUZZ_REQUIRE(settings.octave >= 0 && settings.octave <= 6);
    FUZZ_REQUIRE(settings.tempo >= 32 && settings.tempo <= 255);
    FUZZ_REQUIRE(settings.length >= 1 && settings.length <= 64);
    return 0;
}
