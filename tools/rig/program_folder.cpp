// SPDX-License-Identifier: GPL-3.0-or-later
// Folders for rig runs: scratch program folders and installed program folders.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "tools/rig/rig.h"
#include "install/program_folder_update.h"

namespace tarvelin {
namespace {

// An empty path marks a record that owns no folder, such as one moved from. The error_code
// overload reports a failed removal without throwing, which matters because the destructor comes
// through here.
void RemoveScratch(const std::string& path) {
    if (path.empty() || std::getenv("TARVELIN_RIG_KEEP") != nullptr) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace

// A moved-from string may still hold text, so it is cleared; otherwise the other record's
// destructor could remove the folder this one now owns.
ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept : path(std::move(other.path)) { other.path.clear(); }

ScratchFolder& ScratchFolder::operator=(ScratchFolder&& other) noexcept {
    // Assigning a record to itself must not remove the folder it still names.
    if (this != &other) {
        RemoveScratch(path);
        path = std::move(other.path);
        other.path.clear();
    }
    return *this;
}

ScratchFolder::~ScratchFolder() { RemoveScratch(path); }

ScratchFolder MakeScratchProgramFolder() {
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/tarvelin-rig-XXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, so `pattern` holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "rig: cannot make a scratch folder");
    }
    ScratchFolder folder;
    folder.path = pattern;
    return folder;
}

std::string BuiltProgramsFolder() { return TARVELIN_BUILT_PROGRAMS; }

int InstallProgramFolder(const std::string& folder, ProgramPlacement placement) {
    switch (UpdateProgramFolder(BuiltProgramsFolder(), folder, placement, std::cerr).outcome) {
        case FolderUpdate::kDone: return 0;
        case FolderUpdate::kNoLauncher:
        case FolderUpdate::kFolderInUse: return 1;
        case FolderUpdate::kFailed: break;
    }
    return 2;
}

}  // namespace tarvelin
