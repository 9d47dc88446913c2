// SPDX-License-Identifier: GPL-3.0-or-later
// The console's state for the program now running: what a PC program's runtime
// keeps between calls (colours, text window, traps, open files ...). It is reset
// whenever a program starts or is attached to a machine.
#pragma once

#include "console/console.h"
#include "file_table.h"
#include "console/machine/machine_link.h"
#include "screen_state.h"
#include "console/sound_state.h"
#include "trap_state.h"
#include "console/waiting.h"

namespace tarvelin {

struct ConsoleState {
    MachineLink* link = nullptr;
    ScreenState screen;
    TrapTable traps;
    FileTable files;
    SoundState sound;
    ErrorHandler errorHandler;
    int errorBeingHandled = 0;  // 0 when no error handler runs
    // Counts operations, so that a loop of nothing but polls can be recognised.
    uint64_t operationCount = 0;
    PollingState polling;
    uint64_t randomState = 0;
    int lastCommandExitCode = 0;      // of the outside program RunCommand started last
    bool utilityTroubleTold = false;  // RunShowingCommand's trouble is told once a program
};

// The state of the running program. Fails loudly when no machine is attached.
ConsoleState& Con();
MachineBlock& Block();

}  // namespace tarvelin
