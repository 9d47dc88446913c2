// SPDX-License-Identifier: GPL-3.0-or-later
// The main loop's own screens: the announcement of a new drill and the start
// prompt before its first question.
#pragma once

#include <string>

#include "mainflow/session_state.h"

namespace tarvelin {

// The settings and the perfect score, then "FLA L".
void ShowAnnouncement(const SessionState& session);

// Waits for Enter, Space or c (either case), and returns it; s toggles the sound.
KeyPress RunStartPrompt(SessionState& session, DrillProgress& progress);

}  // namespace tarvelin
