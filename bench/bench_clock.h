// SPDX-License-Identifier: GPL-3.0-or-later
// The two clocks the in-process benchmarks read: this process's processor time
// and the elapsed time, in seconds.
#pragma once

#include <chrono>
#include <ctime>

namespace tarvelin {

inline double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline double ElapsedSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace tarvelin
