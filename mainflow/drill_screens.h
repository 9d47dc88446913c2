// The main loop's own screens: the announcement of a new drill and the start
// prompt before its first question.
#pragma once

#include <string>

#include "mainflow/session_state.h"

namespace tarvelin {

// "One" to "Ten"; any other number gives the empty text.
std::string NumberAsWord(int number);

// The settings and the perfect score, then "FLA L".
void ShowAnnouncement(const SessionState& session);

// Waits for Enter, Space or c (returned in lower case); s toggles the sound.
char RunStartPrompt(SessionState& session, DrillProgress& progress);

}  // namespace tarvelin
