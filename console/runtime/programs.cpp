// SPDX-License-Identifier: GPL-3.0-or-later
// Programs: command lines through our own interpreter, a program started in
// place of this one, the end of a program, a fresh start, the handoff word.
#include <sys/stat.h>

#include <cerrno>

#include "command/command.h"
#include "console_state.h"
#include "operation.h"
#include "console/paths.h"
#include "console/waiting.h"

namespace tarvelin {

void RunCommand(std::string_view commandLine) {
    RunOperation([&] {
        Con().lastCommandExitCode = 0;
        InterpretCommand(commandLine);
    });
}

std::string RunShowingCommand(std::string_view commandLine) {
    return RunOperation([&] {
        Con().lastCommandExitCode = 0;
        std::string trouble = InterpretCommand(commandLine, Complaints::Kept);
        if (trouble.empty() || Con().utilityTroubleTold) return std::string();
        Con().utilityTroubleTold = true;
        return trouble;
    });
}

int LastCommandExitCode() { return Con().lastCommandExitCode; }

void RunProgram(std::string_view fileName) {
    RunOperation([&] {
        if (fileName.empty() || HasWildcards(fileName)) Fail(kBadFileName);
        std::string path = ResolvePath(fileName);
        struct stat status {};
        if (stat(path.c_str(), &status) != 0) Fail(ErrorForErrno(errno, path));
        if (!S_ISREG(status.st_mode)) Fail(kFileNotFound);
        CloseChannels(Con().files, false);
        ReturnWaitingKeys();
        Con().link->StartInPlace(path);
        // Still here: the program could not be started, and this one goes on.
        Fail(errno == ENOEXEC ? kBadFileName : ErrorForErrno(errno, path));
    });
}

void EndProgram(int exitCode) {
    CloseChannels(Con().files, false);
    throw ProgramEnded{exitCode};
}

void StoreHandoffWord(uint16_t value) {
    RunOperation([&] { Block().handoffWord = value; });
}

uint16_t LoadHandoffWord() {
    return RunOperation([] { return Block().handoffWord; });
}

}  // namespace tarvelin
