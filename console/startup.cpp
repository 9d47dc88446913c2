// A program's start-up: join the machine the environment names, or host one.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <system_error>

#include "console/console_state.h"
#include "console/presenter/presenter.h"
#include "console/waiting.h"

namespace tarvelin {

int RunConsoleProgram(int /*argc*/, char** /*argv*/, const std::function<void()>& body) {
    HostedMachine machine;
    try {
        machine = JoinHostedMachine();
        if (machine.block != nullptr) {
            // An outside program ends with the program that started it: left
            // alone it would wait for keys that no presenter sends any more.
            const pid_t parent = getppid();
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) return 1;
        } else {
            machine = CreateHostedMachine();
            pid_t presenter = getpid();
            pid_t child = fork();
            if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
            if (child > 0) return PresentMachine(machine, child);
            // A program whose presenter is gone has no screen and no keys: end with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != presenter) return 1;
        }
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "tarvelin: cannot start the machine: %s\n", error.what());
        return 1;
    }

    std::unique_ptr<MachineLink> link = MakeHostedLink(*machine.block);
    AttachMachine(*link);
    int exitCode = 0;
    try {
        body();
    } catch (const ProgramEnded& ended) {
        exitCode = ended.exitCode;
    } catch (const std::exception& error) {
        std::snprintf(machine.block->lastError, sizeof machine.block->lastError, "%s", error.what());
        exitCode = 1;
    }
    ReturnWaitingKeys();
    DetachMachine();
    return exitCode;
}

}  // namespace tarvelin
