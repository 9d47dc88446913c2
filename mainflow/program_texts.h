// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the drill program builds once and hands to its screens, and the
// signals it plays between them.
#pragma once

#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "mainflow/session_state.h"

namespace tarvelin {

inline const std::string kTitleLine = std::string(1, kRightPointer) + " QV-XA Ashgrove   V3.OO " + kLeftPointer;
inline const std::string kNoticeLine =
    std::string(1, kRightPointer) + " Tarvelin, made by Ashgrove Learning. Free software (GPL). " + kLeftPointer;

// Played only while the sound is on.
inline void PlayThreeNoteSignal(const SessionState& session) {
    if (session.soundOff) return;
    Tone(2320, 0.3);
    Tone(1880, 0.15);
    Tone(1440, 0.075);
}

inline void PlayDrillBeginsSignal(const SessionState& session) {
    if (session.soundOff) return;
    Tone(3320, 0.3);
    Tone(1880, 0.15);
    Tone(2440, 0.075);
}

}  // namespace tarvelin
