// SPDX-License-Identifier: GPL-3.0-or-later
// The hosted program's side of the terminal handback: if its presenter is
// killed outright, the program (told by its parent-death signal) puts the
// terminal back as the presenter found it before it ends.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "console/machine/machine_link.h"

namespace tarvelin {
namespace {

// The handler can reach nothing else: the block stays mapped for the process's life.
MachineBlock* g_guarded = nullptr;

// Whether the signal means the presenter is gone. Its parent-death signal can
// come while the presenter's other threads still die (the program is then
// handed to one of them first, so getppid() still names the presenter); only
// the presenter's own deliberate SIGTERM, or anyone else's, is an ordinary end.
bool PresenterGone(const TerminalHandback& terminal, const siginfo_t* info) {
    if (getppid() != terminal.presenter) return true;
    return info->si_pid == terminal.presenter && terminal.presenterEnds.load(std::memory_order_acquire) == 0;
}

}  // namespace

void HandBackTerminalIfPresenterGone(const siginfo_t* info) {
    if (g_guarded == nullptr) return;
    TerminalHandback& terminal = g_guarded->terminal;
    if (PresenterGone(terminal, info) && terminal.inUse.load(std::memory_order_acquire) != 0) {
        // Modes first: once the screen is back, the terminal is usable.
        tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal.original);
        const uint32_t length = terminal.restoreLength < sizeof terminal.restore ? terminal.restoreLength
                                                                                 : sizeof terminal.restore;
        for (uint32_t done = 0; done < length;) {
            const ssize_t n = write(STDOUT_FILENO, terminal.restore + done, length - done);
            if (n <= 0 && errno != EINTR) break;
            if (n > 0) done += static_cast<uint32_t>(n);
        }
    }
}

namespace {

void GiveTerminalBack(int signal, siginfo_t* info, void*) {
    HandBackTerminalIfPresenterGone(info);
    // SA_RESETHAND put back the default action: the same signal ends the program
    // once the handler returns (it is held until then).
    raise(signal);
}

}  // namespace

void GuardTerminalOfPresenter(MachineBlock& block) {
    g_guarded = &block;
    struct sigaction action {};
    action.sa_sigaction = GiveTerminalBack;
    // Without SA_NODEFER: a presenter's threads die one after the other, and each
    // hands the program on with another parent-death signal; one that came while
    // the handler ran would end the program before the terminal is given back.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace tarvelin
