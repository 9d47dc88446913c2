// SPDX-License-Identifier: GPL-3.0-or-later
// A shell command's standard output, for tests that run a tool beside the
// programs (tmux, the speech engine's command).
#pragma once

#include <array>
#include <cstdio>
#include <string>

namespace tarvelin {

inline std::string ShellOutput(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) text.append(buffer.data(), n);
    pclose(pipe);
    return text;
}

}  // namespace tarvelin
