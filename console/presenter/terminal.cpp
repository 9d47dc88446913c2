// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace tarvelin {
namespace {

// Process-wide because a crash handler must reach it: what to restore, kept in
// plain storage so that the handler needs nothing but write and tcsetattr.
struct SavedTerminal {
    bool inUse = false;
    termios original{};
    termios raw{};
    char setup[256] = {};
    size_t setupLength = 0;
    char restore[256] = {};
    size_t restoreLength = 0;
    pid_t child = 0;
    TerminalHandback* handback = nullptr;  // the same, for the program if the presenter is killed
};
SavedTerminal g_saved;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// xterm's metaSendsEscape (mode 1036): saved once (XTSAVE; a second save on
// re-entering would save our own setting), then set. Put back by XTRESTORE,
// after a reset for terminals that have the mode but cannot restore it.
constexpr char kSaveAlt[] = "\x1b[?1036s";
constexpr char kAltAsEscape[] = "\x1b[?1036h";
constexpr char kAltAsBefore[] = "\x1b[?1036l\x1b[?1036r";

void Keep(char (&buffer)[256], size_t& length, const std::string& text) {
    length = std::min(text.size(), sizeof buffer);
    std::memcpy(buffer, text.data(), length);
}

void RestoreNow() {
    if (!g_saved.inUse) return;
    g_saved.inUse = false;
    size_t done = 0;
    while (done < g_saved.restoreLength) {
        ssize_t n = write(STDOUT_FILENO, g_saved.restore + done, g_saved.restoreLength - done);
        if (n <= 0 && errno != EINTR) break;
        if (n > 0) done += static_cast<size_t>(n);
    }
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved.original);
    if (g_saved.handback != nullptr) g_saved.handback->inUse.store(0, std::memory_order_release);
}

void OnCrash(int signal) {
    // The program cannot be shown any more: end it with the presenter.
    if (g_saved.handback != nullptr) g_saved.handback->presenterEnds.store(1, std::memory_order_release);
    if (g_saved.child > 0) kill(g_saved.child, SIGTERM);
    RestoreNow();
    // SA_RESETHAND put back the default action: die of the same signal.
    raise(signal);
}

}  // namespace

TerminalSize CurrentTerminalSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
    return TerminalSize{size.ws_row, size.ws_col};
}

bool EnterTerminal(const TerminalCapabilities& caps, pid_t child, TerminalHandback& handback) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
    if (tcgetattr(STDIN_FILENO, &g_saved.original) != 0) return false;
    g_saved.raw = g_saved.original;
    cfmakeraw(&g_saved.raw);  // also ISIG off: Ctrl+C and Ctrl+Z arrive as keys
    g_saved.raw.c_cc[VMIN] = 1;
    g_saved.raw.c_cc[VTIME] = 0;
    g_saved.child = child;

    // Alternate screen, keypad mode, no autowrap (a cell in the last column must
    // not scroll the screen), cursor hidden until the first frame places it,
    // and Alt with a key sent as ESC and the key (xterm's and mlterm's default
    // is an accented letter), the user's own setting saved first.
    Keep(g_saved.setup, g_saved.setupLength, caps.enterScreen + caps.enterKeypad + "\x1b[?7l\x1b[?25l" + kAltAsEscape);
    std::string shape;
    if (caps.shapes == CursorShapeControl::Decscusr) shape = "\x1b[0 q";
    if (caps.shapes == CursorShapeControl::LinuxConsole) shape = "\x1b[?0c";
    Keep(g_saved.restore, g_saved.restoreLength,
         "\x1b[0m" + shape + "\x1b[?25h\x1b[?7h" + kAltAsBefore + caps.leaveKeypad + caps.leaveScreen);

    struct sigaction action {};
    action.sa_handler = OnCrash;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kCrashSignals) sigaction(signal, &action, nullptr);

    // Offered before the modes change, so that there is never a changed
    // terminal the program could not give back.
    handback.original = g_saved.original;
    handback.restoreLength = static_cast<uint32_t>(std::min(g_saved.restoreLength, sizeof handback.restore));
    std::memcpy(handback.restore, g_saved.restore, handback.restoreLength);
    handback.inUse.store(1, std::memory_order_release);
    g_saved.handback = &handback;

    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved.raw) != 0) {
        handback.inUse.store(0, std::memory_order_release);
        return false;
    }
    g_saved.inUse = true;
    WriteAll(STDOUT_FILENO, kSaveAlt + std::string(g_saved.setup, g_saved.setupLength));
    return true;
}

void AddTerminalMode(std::string_view again, std::string_view leave) {
    if (!g_saved.inUse) return;
    Keep(g_saved.setup, g_saved.setupLength, std::string(g_saved.setup, g_saved.setupLength) + std::string(again));
    Keep(g_saved.restore, g_saved.restoreLength,
         std::string(leave) + std::string(g_saved.restore, g_saved.restoreLength));
    if (g_saved.handback != nullptr) {
        TerminalHandback& handback = *g_saved.handback;
        handback.restoreLength = static_cast<uint32_t>(std::min(g_saved.restoreLength, sizeof handback.restore));
        std::memcpy(handback.restore, g_saved.restore, handback.restoreLength);
    }
}

void ReenterTerminal() {
    if (!g_saved.inUse) return;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved.raw);
    WriteAll(STDOUT_FILENO, std::string_view(g_saved.setup, g_saved.setupLength));
}

void LeaveTerminal() {
    RestoreNow();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kCrashSignals) sigaction(signal, &action, nullptr);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace tarvelin
