// SPDX-License-Identifier: GPL-3.0-or-later
// Files of this process may grow to `bytes` at most for one block, as on a full
// disk: the signal a write past the limit sends is ignored, so the write fails.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

namespace tarvelin {

struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = saved;
        capped.rlim_cur = std::min(saved.rlim_cur, bytes);
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
};

}  // namespace tarvelin
