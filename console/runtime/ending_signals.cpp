// SPDX-License-Identifier: GPL-3.0-or-later
// Hang-up, terminate and interrupt: the program's own ending runs at the next
// safe point instead of the process vanishing mid-step; a second signal ends
// it at once.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <ctime>
#include <iterator>

#include "console_state.h"
#include "operation.h"
#include "console/machine/machine_link.h"

namespace tarvelin {
namespace {

constexpr int kEndingSignals[] = {SIGHUP, SIGTERM, SIGINT};

volatile sig_atomic_t g_pending = 0;
// One ending can bring its signal more than once: a closed window hangs up the
// program and its presenter, which passes the hang-up on; a presenter's
// threads die one by one, each with a parent-death signal. The same signal
// within this time of the first is that ending still, not a second one.
constexpr int64_t kSameEndingNanos = 1000000000;
volatile sig_atomic_t g_firstAtSeconds = 0;
volatile sig_atomic_t g_firstAtNanos = 0;
EndingHandler g_handler;
bool g_running = false;

int64_t NowNanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool SameEnding(int signal) {
    const int64_t first = static_cast<int64_t>(g_firstAtSeconds) * 1000000000 + g_firstAtNanos;
    return signal == g_pending && NowNanos() - first < kSameEndingNanos;
}

void TakeSignal(int signal, siginfo_t* info, void*) {
    if (signal == SIGTERM) HandBackTerminalIfPresenterGone(info);
    if (g_pending == 0) {
        const int64_t now = NowNanos();
        g_firstAtSeconds = static_cast<sig_atomic_t>(now / 1000000000);
        g_firstAtNanos = static_cast<sig_atomic_t>(now % 1000000000);
        g_pending = signal;
        return;
    }
    if (!SameEnding(signal)) {
        // The second: at once, by the signal's own default.
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigaction(signal, &plain, nullptr);
        raise(signal);
    }
}

}  // namespace

void OnEndingSignal(EndingHandler handler) {
    // What stood before the first handler (the terminal's guard, say) comes back without one.
    static struct sigaction before[std::size(kEndingSignals)];
    static bool saved = false;
    g_handler = std::move(handler);
    g_pending = 0;
    g_running = false;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
        if (!g_handler) {
            if (saved) sigaction(kEndingSignals[i], &before[i], nullptr);
            continue;
        }
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        action.sa_sigaction = TakeSignal;
        // No SA_RESTART: a wait for a key is cut short, so that the ending
        // does not wait for the next key.
        action.sa_flags = SA_SIGINFO;
        sigaction(kEndingSignals[i], &action, saved ? nullptr : &before[i]);
    }
    if (g_handler) saved = true;
}

void RunPendingEnding() {
    if (g_pending == 0 || g_running || !g_handler) return;
    // Once only: a handler that returns leaves the program to end its own way,
    // and a further signal ends it at once.
    g_running = true;
    g_handler(g_pending);
}

void EndBySignal(int signal) {
    CloseChannels(Con().files, false);
    throw ProgramEnded{128 + signal, signal};
}

void EndProcessBySignal(int signal) {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

}  // namespace tarvelin
