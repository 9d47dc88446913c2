// SPDX-License-Identifier: GPL-3.0-or-later
// Audio libraries print their complaints about missing devices and servers on
// stderr, which is the user's terminal while the presenter runs: silenced for
// as long as one of these lives.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace tarvelin {

class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace tarvelin
