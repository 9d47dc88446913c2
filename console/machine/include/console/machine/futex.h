// SPDX-License-Identifier: GPL-3.0-or-later
// Futex waits on words of the shared machine block (not process-private: the
// presenter and the program are different processes).
#pragma once

#include <atomic>
#include <cstdint>

#include "console/machine/machine_block.h"

namespace tarvelin {

// Sleeps while *word == expected, at most `timeoutMicros` (< 0: no limit).
void FutexWait(std::atomic<uint32_t>& word, uint32_t expected, int64_t timeoutMicros);
void FutexWakeAll(std::atomic<uint32_t>& word);

// A sleeper's raised flag, which its waker lowers: the sleeper raises it, looks
// once more for what it waits for, and sleeps while the flag stays raised; the
// waker publishes first and then wakes only a raised flag (so a busy waker
// costs no system calls).
void SleepWhileRaised(std::atomic<uint32_t>& flag);
void WakeIfRaised(std::atomic<uint32_t>& flag);

inline void WakeKeyWaiters(MachineBlock& block) { FutexWakeAll(block.keyboard.pushed); }

}  // namespace tarvelin
