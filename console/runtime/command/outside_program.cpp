// SPDX-License-Identifier: GPL-3.0-or-later
// Outside programs: found by name, started without a shell, waited for. They join
// the running machine through the environment they inherit.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "command/command.h"
#include "console/paths.h"
#include "console/waiting.h"

extern char** environ;

namespace tarvelin {
namespace {

constexpr const char* kProgramFolderVariable = "TARVELIN_PROGRAM_FOLDER";

bool IsRunnable(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool EndsWithExe(std::string_view name) { return name.size() > 4 && EqualNoCase(name.substr(name.size() - 4), ".exe"); }

}  // namespace

std::string ProgramFolder() {
    if (const char* folder = std::getenv(kProgramFolderVariable); folder != nullptr && *folder != '\0') {
        return folder;
    }
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

std::string FindOutsideProgram(std::string_view name) {
    // Only the programs of these two folders run: a name with a folder in it
    // could start anything on the machine.
    if (!IsPlainFileName(name)) return {};
    std::vector<std::string> candidates = {std::string(name)};
    if (!EndsWithExe(name)) candidates.insert(candidates.begin(), std::string(name) + ".exe");
    std::vector<std::string> folders = {""};
    if (std::string programFolder = ProgramFolder(); !programFolder.empty()) folders.push_back(programFolder);
    for (const std::string& folder : folders) {
        for (const std::string& candidate : candidates) {
            std::string path = ResolvePath(folder.empty() ? candidate : folder + "/" + candidate);
            if (IsRunnable(path)) return path;
        }
    }
    return {};
}

int RunOutsideProgram(const std::string& path, const std::vector<std::string>& words, int outputFd, int& exitCode) {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    pid_t child = 0;
    ReturnWaitingKeys();  // keys typed before the command are the command's
    int error = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return error;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    return 0;
}

}  // namespace tarvelin
