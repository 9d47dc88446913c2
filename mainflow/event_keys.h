// SPDX-License-Identifier: GPL-3.0-or-later
// The two keys that interrupt the drill program between any two of its steps:
// Esc (leave the program?) and S (sound off or on).
#pragma once

#include "mainflow/session_state.h"

namespace tarvelin {

// Gives both key slots their handlers, for the whole run.
void InstallEventKeyHandlers(SessionState& session, DrillProgress& progress);
void DefineEscKey();
void DefineSoundKey();
// The sound switched and its state shown on row 2, as the S key does.
void ToggleSound(SessionState& session);

}  // namespace tarvelin
