// SPDX-License-Identifier: GPL-3.0-or-later
// The presenter: shows a hosted machine on the terminal, turns terminal input
// into PC key events and plays the speaker, for as long as the program lives.
#pragma once

#include <sys/types.h>

#include "console/machine/machine_link.h"

namespace tarvelin {

// Runs until `child` (the program, and whatever it starts in its place) ends;
// then restores the terminal, prints the last screen's text (unless it was
// cleared) and the message of a program that died, and returns the program's
// exit code.
int PresentMachine(HostedMachine& machine, pid_t child);

}  // namespace tarvelin
