// SPDX-License-Identifier: GPL-3.0-or-later
// Starting, driving and ending a program under the rig.
#include "tools/rig/rig.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "tools/rig/key_script.h"

extern char** environ;

namespace tarvelin {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr milliseconds kPollInterval{2};

int64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The machine's clock as its programs read it (see Clock in machine_block.h).
int64_t MachineMicros(const RigRun& run) {
    const Clock& clock = run.machine.block->clock;
    return (MonotonicMicros() - clock.epochMonotonicMicros) * static_cast<int64_t>(clock.rate);
}

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

// Reaps the program if it has ended; true while it runs.
bool Running(RigRun& run) {
    if (run.child <= 0 || run.exitCode) return false;
    int status = 0;
    pid_t reaped = waitpid(run.child, &status, WNOHANG);
    if (reaped == run.child) run.exitCode = ExitCodeOf(status);
    if (reaped < 0 && errno == ECHILD) run.exitCode = 1;  // reaped elsewhere
    return !run.exitCode;
}

void ReleaseMachine(RigRun& run) {
    if (run.machine.block != nullptr) munmap(run.machine.block, sizeof(MachineBlock));
    if (run.machine.fd >= 0) close(run.machine.fd);
    run.machine = HostedMachine{};
}

// The environment of the program: ours, naming this run's machine.
std::vector<std::string> ProgramEnvironment(int machineFd) {
    std::string prefix = std::string(kMachineEnvironmentVariable) + "=";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) environment.emplace_back(*entry);
    }
    environment.push_back(prefix + std::to_string(machineFd));
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Tells the rig why the child could not become the program, and ends the child.
[[noreturn]] void ReportFailure(int report) {
    int error = errno;
    ssize_t written = write(report, &error, sizeof error);
    (void)written;
    _exit(127);
}

// Runs in the forked child: only async-signal-safe calls until exec. Reports a
// failure's errno through `report` (closed on exec).
[[noreturn]] void BecomeProgram(int report, int machineFd, const char* folder, const char* path, char** argv,
                                char** envp) {
    auto fail = [report] { ReportFailure(report); };
    setpgid(0, 0);                     // its own process group: the rig kills the program and all it started
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a rig that dies takes the program along
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) {
        struct sigaction deflt {};
        deflt.sa_handler = SIG_DFL;
        sigaction(signal, &deflt, nullptr);
    }
    if (fcntl(machineFd, F_SETFD, 0) != 0) fail();  // the machine is inherited on purpose
    int devNull = open("/dev/null", O_RDWR);
    if (devNull < 0 || dup2(devNull, 0) < 0 || dup2(devNull, 1) < 0) fail();
    if (devNull > 2) close(devNull);
    if (chdir(folder) != 0) fail();
    execve(path, argv, envp);
    ReportFailure(report);
}

}  // namespace

RigRun::~RigRun() {
    StopProgram(*this);
    ReleaseMachine(*this);
}

void StartProgram(RigRun& run, const std::string& folder, const std::string& programPath, uint32_t clockRate,
                  const std::vector<std::string>& arguments) {
    if (run.child > 0) throw std::logic_error("rig: this run has already started a program");
    std::string path = std::filesystem::absolute(programPath).string();

    // CreateHostedMachine names the machine in our environment; the program gets it
    // through its own environment instead, so that runs side by side stay apart.
    const char* before = std::getenv(kMachineEnvironmentVariable);
    std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    run.machine = CreateHostedMachine(clockRate);
    run.machine.block->seedWord = run.seed;
    if (saved) setenv(kMachineEnvironmentVariable, saved->c_str(), 1);
    else unsetenv(kMachineEnvironmentVariable);
    fcntl(run.machine.fd, F_SETFD, FD_CLOEXEC);  // no other program of ours inherits it
    run.folder = folder;
    run.clockRate = run.machine.block->clock.rate;
    run.exitCode.reset();

    std::vector<std::string> argvTexts{path};
    argvTexts.insert(argvTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envTexts = ProgramEnvironment(run.machine.fd);
    std::vector<char*> argv = Pointers(argvTexts);
    std::vector<char*> envp = Pointers(envTexts);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    pid_t child = fork();
    if (child < 0) {
        int error = errno;
        close(report[0]);
        close(report[1]);
        throw std::system_error(error, std::generic_category(), "fork");
    }
    if (child == 0) BecomeProgram(report[1], run.machine.fd, folder.c_str(), path.c_str(), argv.data(), envp.data());

    setpgid(child, child);  // as the child does, so that a kill right away finds the group
    close(report[1]);
    int error = 0;
    ssize_t got;
    do got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    run.child = child;
    if (got == static_cast<ssize_t>(sizeof error)) {
        StopProgram(run);
        throw std::system_error(error, std::generic_category(), "rig: cannot start " + path + " in " + folder);
    }
}

bool TypeKeys(RigRun& run, std::string_view script) {
    std::vector<KeyStep> steps = ParseKeyScript(script);
    for (const KeyStep& step : steps) {
        switch (step.kind) {
            case KeyStepKind::Press:
                if (!WaitUntilAnswerAwaited(run, run.stepTimeoutMillis)) return false;
                PushKeyEvent(*run.machine.block, step.key);
                // The key is in: a clock held for it goes on, and the next such wait is held again.
                HoldClockForAnswers(run, HoldsClockForAnswers(run));
                break;
            case KeyStepKind::Wait: {
                int64_t until = MachineMicros(run) + step.machineMillis * 1000;
                while (MachineMicros(run) < until && Running(run)) std::this_thread::sleep_for(kPollInterval);
                break;
            }
            case KeyStepKind::Until:
                if (!WaitForText(run, step.text, run.stepTimeoutMillis)) return false;
                break;
        }
    }
    return true;
}

void HoldClockForAnswers(RigRun& run, bool on) {
    LetClockGoAfterAnswer(*run.machine.block, on ? kAnswerHoldOn : kAnswerHoldOff);
}

bool HoldsClockForAnswers(const RigRun& run) { return run.machine.block->keyboard.answerHold.load() != kAnswerHoldOff; }

bool WaitUntilAnswerAwaited(RigRun& run, int timeoutMillis) {
    const Keyboard& keyboard = run.machine.block->keyboard;
    auto deadline = steady_clock::now() + milliseconds(timeoutMillis);
    for (;;) {
        if (!Running(run)) return false;
        // Everything typed so far read, and the program blocked for the next key.
        if (keyboard.answerAwaited.load() == keyboard.pushed.load() + 1) return true;
        if (steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool WaitForText(RigRun& run, std::string_view text, int timeoutMillis) {
    auto deadline = steady_clock::now() + milliseconds(timeoutMillis);
    for (;;) {
        bool alive = Running(run);  // first, so that a program that printed and ended is read in full
        for (const std::string& row : ScreenText(run)) {
            if (row.find(text) != std::string::npos) return true;
        }
        if (!alive || steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::optional<int> WaitForExit(RigRun& run, int timeoutMillis) {
    auto deadline = steady_clock::now() + milliseconds(timeoutMillis);
    while (Running(run)) {
        if (steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(kPollInterval);
    }
    return run.exitCode;
}

void StopProgram(RigRun& run) {
    if (run.child <= 0) return;
    kill(-run.child, SIGKILL);  // the group: outside programs it started go too
    if (!run.exitCode) {
        int status = 0;
        pid_t reaped;
        do reaped = waitpid(run.child, &status, 0);
        while (reaped < 0 && errno == EINTR);
        run.exitCode = reaped == run.child ? ExitCodeOf(status) : 128 + SIGKILL;
    }
}

}  // namespace tarvelin
