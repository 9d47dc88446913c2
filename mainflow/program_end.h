// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving the drill program: the bank deleted, the program files hidden again.
#pragma once

#include "mainflow/session_state.h"

namespace tarvelin {

// Never returns: the screen is left grey on black and empty. Drills whose
// history line is still kept get one more try first, and the user is told of
// those that could not be stored.
[[noreturn]] void EndSession(SessionState& session);
// The same end for a hang-up or a signal to stop, without a screen: the kept
// drills tried once and, failing that, kept for the user's next start; then
// the program ends by `signal`. Nothing when the end is under way already.
void EndSessionBySignal(SessionState& session, int signal);
// In the program folder: the four program files under their hidden names.
void HideProgramFiles();

}  // namespace tarvelin
