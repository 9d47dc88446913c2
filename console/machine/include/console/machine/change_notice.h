// SPDX-License-Identifier: GPL-3.0-or-later
// How the presenter learns that the program changed what is shown, with no
// thread of its own: the block's change counter, and an eventfd every process
// of the run holds (inherited through fork and exec, like the machine's memfd)
// that the program writes only while the presenter says it is about to sleep.
// The presenter polls it beside the terminal's input, so a change wakes it once.
#pragma once

#include <cstdint>

#include "console/machine/machine_block.h"

namespace tarvelin {

// The environment variable that names the notice to every program of a run.
constexpr const char* kChangeNoticeEnvironmentVariable = "TARVELIN_CHANGES_FD";

// Makes the run's notice and names it in the environment. Raises
// std::system_error when it cannot be made.
int CreateChangeNotice();
// The notice the environment names, or -1 when it names none, or names
// something that is not an eventfd of this process.
int JoinChangeNotice();

// The program's side: bumps the counter, and writes `notice` only if the
// presenter watches (a program that draws much costs no system calls). The
// first change of a burst takes the watch, so a burst writes once. Without a
// notice (< 0) the watch is left alone.
void AnnounceChange(MachineBlock& block, int notice);

// The presenter's side, before it sleeps: watches for the next change, and
// tells whether the counter has moved past `shown` already (then there is
// nothing to sleep for).
bool WatchForChange(MachineBlock& block, uint32_t shown);
// Takes a readiness that poll saw, so that the next announcement gives it again.
void TakeChangeNotice(int notice);

}  // namespace tarvelin
