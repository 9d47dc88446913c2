// SPDX-License-Identifier: GPL-3.0-or-later
// Trap slots (user keys 15-25 and the timer) of the running program.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "console/console.h"
#include "console/machine/machine_block.h"

namespace tarvelin {

struct TrapSlot {
    bool defined = false;
    int shiftState = 0;
    int scanCode = 0;
    TrapState state = TrapState::Off;
    bool pending = false;
    bool running = false;
    bool stateChangedByHandler = false;
    TrapHandler handler;
};

struct TimerTrap {
    double seconds = 0;
    int64_t nextFireMicros = 0;
    TrapState state = TrapState::Off;
    bool pending = false;
    bool running = false;
    bool stateChangedByHandler = false;
    TrapHandler handler;
};

struct TrapTable {
    std::array<TrapSlot, kLastTrapSlot - kFirstTrapSlot + 1> keys;
    TimerTrap timer;
    std::deque<KeyEvent> waitingKeys;  // taken from the ring, not trapped: for ReadKey
};

}  // namespace tarvelin
