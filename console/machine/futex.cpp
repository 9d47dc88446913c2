// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/machine/futex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <climits>

namespace tarvelin {

// Sleeps and wakes threads on a 32-bit word through the futex call, without its private flag, so
// processes sharing the memory can wake each other.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));

// A wake, a timeout, a signal or a word already unlike `expected` all return alike, so callers
// must check their condition again.
void FutexWait(std::atomic<uint32_t>& word, uint32_t expected, int64_t timeoutMicros) {
    timespec timeout{};
    timespec* limit = nullptr;
    if (timeoutMicros >= 0) {
        timeout.tv_sec = timeoutMicros / 1000000;
        timeout.tv_nsec = (timeoutMicros % 1000000) * 1000;
        limit = &timeout;
    }
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT, expected, limit, nullptr, 0);
}

void FutexWakeAll(std::atomic<uint32_t>& word) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void SleepWhileRaised(std::atomic<uint32_t>& flag) { FutexWait(flag, 1, -1); }

void WakeIfRaised(std::atomic<uint32_t>& flag) {
    // Lowered before the wake: a thread just about to sleep finds 0, not 1, and returns at once.
    if (flag.load(std::memory_order_seq_cst) != 0 && flag.exchange(0, std::memory_order_seq_cst) != 0) {
        FutexWakeAll(flag);
    }
}

}  // namespace tarvelin
