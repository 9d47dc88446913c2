// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the end-to-end scenarios.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/rig/rig.h"

namespace tarvelin {

// The seed word of a run that must go the same way every time (`RigRun::seed`).
constexpr uint64_t kReplaySeed = 20260322;

// A test program of tests/e2e/programs/, as built.
inline std::string E2eProgram(const std::string& name) { return std::string(TARVELIN_E2E_PROGRAMS) + "/" + name; }

// Copies a file to `folder`/`as` (folders created), keeping it executable.
inline void CopyInto(const std::string& from, const std::string& folder, const std::string& as) {
    std::filesystem::path target = std::filesystem::path(folder) / as;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(from, target, std::filesystem::copy_options::overwrite_existing);
}

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Row `row` (1-based) of the visible page, without trailing blanks.
inline std::string Row(const RigRun& run, int row) {
    std::string text = ScreenText(run)[row - 1];
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace tarvelin
