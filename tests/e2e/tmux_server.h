// SPDX-License-Identifier: GPL-3.0-or-later
// A tmux server of a test's own, on a socket in its scratch folder: programs
// on a real terminal, read back as tmux shows them.
#pragma once

#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/shell_output.h"

namespace tarvelin {

inline bool TmuxInstalled() { return !ShellOutput("tmux -V 2>/dev/null").empty(); }

struct TmuxServer {
    ScratchFolder folder = MakeScratchProgramFolder();
    std::string socket = folder.path + "/tmux.socket";

    std::string Run(const std::string& arguments) const {
        // The user's login shell may be none (nologin, as on a build daemon).
        return ShellOutput("SHELL=/bin/sh tmux -S '" + socket + "' -f /dev/null " + arguments + " 2>/dev/null");
    }
    ~TmuxServer() { Run("kill-server"); }
};

}  // namespace tarvelin
