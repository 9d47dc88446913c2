// SPDX-License-Identifier: GPL-3.0-or-later
// A forked test process that ends with _exit skips the handlers that write its
// coverage counts; in a coverage build (TARVELIN_COVERAGE, set by
// tests/CMakeLists.txt) these write them first, so that what the child ran (a
// presenter, a lock holder) counts. Elsewhere they do nothing more.
#pragma once

#include <unistd.h>

#ifdef TARVELIN_COVERAGE
extern "C" void __gcov_dump();  // the coverage runtime's
#endif

namespace tarvelin {

inline void FlushCoverage() {
#ifdef TARVELIN_COVERAGE
    __gcov_dump();
#endif
}

[[noreturn]] inline void ExitFlushingCoverage(int code) {
    FlushCoverage();
    _exit(code);
}

}  // namespace tarvelin
