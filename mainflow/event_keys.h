// SPDX-License-Identifier: GPL-3.0-or-later
// The keys that interrupt the drill program between any two of its steps:
// Esc (leave the program?), S (sound off or on, speech too) and, during a
// question, F9 (the test word spoken).
#pragma once

#include "mainflow/session_state.h"

namespace tarvelin {

// Gives the key slots their handlers, for the whole run (F9 its key too).
void InstallEventKeyHandlers(SessionState& session, DrillProgress& progress);
void DefineEscKey();
void DefineSoundKey();
// The sound switched and its state shown on row 2, as the S key does.
void ToggleSound(SessionState& session);

}  // namespace tarvelin
