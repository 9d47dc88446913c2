// Folders for rig runs: scratch program folders and installed program folders.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tools/rig/rig.h"

extern char** environ;

namespace tarvelin {
namespace {

void RemoveScratch(const std::string& path) {
    if (path.empty() || std::getenv("TARVELIN_RIG_KEEP") != nullptr) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace

ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept : path(std::move(other.path)) { other.path.clear(); }

ScratchFolder& ScratchFolder::operator=(ScratchFolder&& other) noexcept {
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
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "rig: cannot make a scratch folder");
    }
    ScratchFolder folder;
    folder.path = pattern;
    return folder;
}

std::string BuiltProgramsFolder() { return TARVELIN_BUILT_PROGRAMS; }

int InstallProgramFolder(const std::string& folder) {
    std::string script = TARVELIN_INSTALLER;
    std::string programs = BuiltProgramsFolder();
    char* argv[] = {script.data(), programs.data(), const_cast<char*>(folder.c_str()), nullptr};
    pid_t child = -1;
    int error = posix_spawn(&child, script.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) throw std::system_error(error, std::generic_category(), "rig: cannot run " + script);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace tarvelin
