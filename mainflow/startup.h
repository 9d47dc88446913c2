// SPDX-License-Identifier: GPL-3.0-or-later
// The drill program's start-up: the working folder, the text screen and the
// introduction.
#pragma once

#include "mainflow/session_state.h"

namespace tarvelin {

// A hang-up or a signal to stop ends the session as EndSessionBySignal does
// from the moment the program folder is known to be this run's.
void StartUp(SessionState& session);
// Into scores, looked for in the current folder and then in each folder above;
// found nowhere, the program ends naming the error.
void ChangeIntoScoresFolder();

}  // namespace tarvelin
