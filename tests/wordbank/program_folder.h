// SPDX-License-Identifier: GPL-3.0-or-later
// A simulated machine whose program runs in a fresh, empty program folder (the
// process's current folder for the length of one test).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/console/sim_fixture.h"

namespace tarvelin {

// Gives a test a temporary current folder and small helpers that write and read whole files in it.
// The ProgramFolder constructor makes the folder and enters it, so relative paths land there; the
// destructor returns to the earlier folder and deletes the new one.
inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProgramFolder : public SimulatedConsole {
protected:
    ProgramFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tarvelin-folder-XXXXXX";
        // mkdtemp replaces the X's inside pattern itself, so folder is set only after it succeeds.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        folder = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    ~ProgramFolder() override {
        CloseAllFiles();
        // Leave first, so the process's current folder is not the one being deleted.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::filesystem::path previous;
};

}  // namespace tarvelin
