// SPDX-License-Identifier: GPL-3.0-or-later
// The user's terminal in full-screen use: raw keys, alternate screen, no
// autowrap, keypad mode; and its restoration however the presenter ends.
#pragma once

#include <sys/types.h>

#include <string_view>

#include "console/machine/machine_block.h"
#include "console/presenter/terminal_capabilities.h"

namespace tarvelin {

struct TerminalSize {
    int rows = 0;
    int columns = 0;
};

// The size of the terminal on standard output (0 x 0 when unknown).
TerminalSize CurrentTerminalSize();

// Puts the terminal into full-screen use and installs handlers that restore it
// (and end `child`) if the presenter itself crashes; `handback` tells the
// child how to restore it if the presenter is killed outright. Returns false
// when standard input or output is not a terminal; nothing is changed then.
bool EnterTerminal(const TerminalCapabilities& caps, pid_t child, TerminalHandback& handback);

// A mode the presenter turned on after start-up (the kitty keyboard protocol,
// once the terminal said it has it): `again` turns it on again when the
// terminal is re-entered, `leave` turns it off first on every way out,
// including the program's hand-back. Call only while the terminal is in use.
void AddTerminalMode(std::string_view again, std::string_view leave);

// Raw mode again after the presenter was stopped and continued (the shell may
// have reset the terminal meanwhile).
void ReenterTerminal();

// Restores the terminal as it was; does nothing when it is not in use.
void LeaveTerminal();

// Writes all of `bytes` to `fd`; false when the terminal is gone.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace tarvelin
