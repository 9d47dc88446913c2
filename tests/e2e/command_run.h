// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a command line to its end, with its output caught, for the scenarios of
// the tarvelin command and of an installation.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

extern char** environ;

namespace tarvelin {

struct CommandRun {
    int status = -1;  // the exit status; -1 when it did not exit
    std::string output;
    std::string errors;
};

// `changes`: variables set (a value) or taken away (none) for the command only.
// `terminal`: a descriptor for its standard input and output instead of
// /dev/null and a file.
inline CommandRun RunCommand(const std::vector<std::string>& arguments,
                             const std::map<std::string, std::optional<std::string>>& changes = {}, int terminal = -1) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value) variables[name] = *value;
        else variables.erase(name);
    }
    std::vector<std::string> environment;
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    char folderPattern[] = "/tmp/tarvelin-command-XXXXXX";
    const std::filesystem::path captures = mkdtemp(folderPattern);
    const std::string outputFile = (captures / "out").string(), errorsFile = (captures / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (terminal >= 0) {
        posix_spawn_file_actions_adddup2(&actions, terminal, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, terminal, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    CommandRun run;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.output = FileText(outputFile);
    run.errors = FileText(errorsFile);
    std::filesystem::remove_all(captures);
    return run;
}

}  // namespace tarvelin
