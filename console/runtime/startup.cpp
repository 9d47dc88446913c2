// SPDX-License-Identifier: GPL-3.0-or-later
// A program's start-up: join the machine the environment names, or host one.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <system_error>

#include "console_state.h"
#include "operation.h"
#include "console/presenter/presenter.h"
#include "console/run_work_folder.h"
#include "console/waiting.h"

namespace tarvelin {
namespace {

// Why this process cannot show a machine, or nullptr when it can. Without a
// terminal a hosted program would run unseen or wait for keys that never come.
const char* WhyNoTerminal() {
    if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
    if (!isatty(STDIN_FILENO)) return "standard input is not a terminal";
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::strcmp(term, "dumb") == 0) return "TERM is \"dumb\"";
    return nullptr;
}

}  // namespace

bool RefusedWithoutTerminal() {
    // A machine named by the environment is shown by its own presenter.
    if (const char* named = std::getenv(kMachineEnvironmentVariable); named != nullptr && *named != '\0') return false;
    const char* why = WhyNoTerminal();
    if (why != nullptr) std::fprintf(stderr, "tarvelin: %s (Tarvelin needs a full-screen terminal)\n", why);
    return why != nullptr;
}

int RunConsoleProgram(int /*argc*/, char** /*argv*/, const std::function<void()>& body) {
    HostedMachine machine;
    try {
        machine = JoinHostedMachine();
        pid_t parent = getppid();
        if (machine.block == nullptr) {
            if (RefusedWithoutTerminal()) return 1;
            machine = CreateHostedMachine();
            machine.changeNotice = CreateChangeNotice();
            parent = getpid();
            machine.block->terminal.presenter = parent;
            pid_t child = fork();
            if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
            if (child > 0) return PresentMachine(machine, child);
        }
        // The program its presenter hosts gives the terminal back should the
        // presenter be killed outright; any program ends with the one that
        // started it: left alone it would wait for keys that no presenter sends.
        if (parent == machine.block->terminal.presenter) GuardTerminalOfPresenter(*machine.block);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {  // gone already: as if the signal had come
            raise(SIGTERM);
            return 1;
        }
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "tarvelin: cannot start the machine: %s\n", error.what());
        return 1;
    }

    std::unique_ptr<MachineLink> link = MakeHostedLink(*machine.block, machine.changeNotice);
    AttachMachine(*link);
    int exitCode = 0;
    int endingSignal = 0;
    try {
        body();
    } catch (const ProgramEnded& ended) {
        exitCode = ended.exitCode;
        endingSignal = ended.signal;
    } catch (const std::exception& error) {
        std::snprintf(machine.block->lastError, sizeof machine.block->lastError, "%s", error.what());
        exitCode = 1;
    }
    ReturnWaitingKeys();
    DetachMachine();
    RemoveRunWorkFolder();
    if (endingSignal != 0) EndProcessBySignal(endingSignal);
    return exitCode;
}

}  // namespace tarvelin
