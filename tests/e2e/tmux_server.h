// SPDX-License-Identifier: GPL-3.0-or-later
// A tmux server of a test's own, on a socket in its scratch folder: programs
// on a real terminal, read back as tmux shows them.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace tarvelin {

// Runs a shell command; its standard output.
inline std::string ShellOutput(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) text.append(buffer.data(), n);
    pclose(pipe);
    return text;
}

inline bool TmuxInstalled() { return !ShellOutput("tmux -V 2>/dev/null").empty(); }

struct TmuxServer {
    ScratchFolder folder = MakeScratchProgramFolder();
    std::string socket = folder.path + "/tmux.socket";

    std::string Run(const std::string& arguments) const {
        return ShellOutput("tmux -S '" + socket + "' -f /dev/null " + arguments + " 2>/dev/null");
    }
    ~TmuxServer() { Run("kill-server"); }
};

}  // namespace tarvelin
