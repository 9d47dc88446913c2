// SPDX-License-Identifier: GPL-3.0-or-later
// The drill program tarvelin.exe: start-up, the user loop, the drills and the end.
#pragma once

namespace tarvelin {

// Runs until the user leaves (the program end) or the program is started anew.
[[noreturn]] void RunDrillProgram();

}  // namespace tarvelin
