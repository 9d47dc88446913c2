// SPDX-License-Identifier: GPL-3.0-or-later
// The presenter loop: sleeps on the terminal's input, its signals and the
// machine's change counter (with a timer only while something blinks or a key
// sequence waits), draws at most 60 frames a second and only when something
// changed, pauses the program while the terminal is too small to show it, and
// restores the terminal however the run ends.
#include "console/presenter/presenter.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "console/machine/change_notice.h"
#include "console/presenter/display_output.h"
#include "console/presenter/frame.h"
#include "console/presenter/key_decoder.h"
#include "input/kitty_keys.h"
#include "console/presenter/last_screen.h"
#include "console/presenter/renderer.h"
#include "console/presenter/size_notice.h"
#include "console/presenter/speaker_output.h"
#include "console/presenter/speech_output.h"
#include "terminal.h"
#include "console/presenter/terminal_capabilities.h"
#include "console/presenter/terminal_queries.h"

namespace tarvelin {
namespace {

constexpr int64_t kFrameMicros = 16667;         // at most 60 frames a second
constexpr int64_t kBlinkPhaseMicros = 500000;   // about two phases a second
constexpr int64_t kChildGraceMicros = 2000000;  // after a stop signal, before SIGKILL
constexpr int64_t kNever = INT64_MAX;

int64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

bool BlinkOnAt(int64_t micros) { return (micros / kBlinkPhaseMicros) % 2 == 0; }
int64_t NextBlinkTurn(int64_t micros) { return (micros / kBlinkPhaseMicros + 1) * kBlinkPhaseMicros; }

struct Presenter {
    MachineBlock& block;
    pid_t child;
    int signals = -1;  // signalfd
    bool onTerminal = false;
    TerminalCapabilities caps;
    TerminalSize size;
    Renderer renderer;
    Frame wanted;
    KeyDecoder keys;
    std::vector<KeyEvent> events;
    std::string out;
    int changeNotice = -1;  // readable once the program changed the machine while watched

    // While the terminal is too small the program is paused: its clock stands
    // and the keys typed meanwhile wait here.
    bool paused = false;
    std::vector<KeyEvent> heldKeys;

    // The machine is fresh: its blank screen is what the cleared alternate
    // screen shows already, so the first frame waits for the program's first
    // change and is not held back by the frame rate.
    uint32_t changesShown = kFreshChanges;
    bool blinkShown = true;
    bool mustDraw = false;       // the terminal needs a frame whatever the counter says
    bool terminalAsked = false;  // its answers come after the first frame, never before
    bool sizeMessageShown = false;
    int64_t lastFrameMicros = INT64_MIN / 2;

    bool childEnded = false;
    int childStatus = 0;
    int stopSignal = 0;  // a signal that told the presenter to end
};

bool TooSmall(const TerminalSize& size) {
    // Zero: the size is unknown; draw and hope.
    return size.rows > 0 && size.columns > 0 && (size.rows < kFrameRows || size.columns < kFrameColumns);
}

void ShowSizeMessage(Presenter& p) {
    // A picture lies over the cells: it would cover the notice.
    // Light grey on black, as every screen is; every cell written, since many
    // terminals clear in their own colours whatever the pen.
    std::string text = PictureRemoval(p.renderer) + "\x1b[0m" + PenColours(p.renderer.depth, 7, 0) + "\x1b[?25l";
    const std::vector<std::string> lines = SizeNoticeLines(p.size.rows, p.size.columns, p.caps.host);
    for (int row = 0; row < p.size.rows; ++row) {
        std::string line = row < static_cast<int>(lines.size()) ? lines[row] : "";
        line.resize(static_cast<size_t>(std::max(p.size.columns, 0)), ' ');
        text += "\x1b[" + std::to_string(row + 1) + "H" + line;
    }
    WriteAll(STDOUT_FILENO, text);
    ForgetTerminal(p.renderer);
}

// A terminal too small at start is asked once to grow to the screen's size
// (many obey, and the notice never shows); after that its size is the user's.
void AskToFit(const Presenter& p) {
    if (!TooSmall(p.size)) return;
    const std::string resize = "\x1b[8;" + std::to_string(std::max(p.size.rows, kFrameRows)) + ";" +
                               std::to_string(std::max(p.size.columns, kFrameColumns)) + "t";
    WriteAll(STDOUT_FILENO, resize);
}

// A terminal larger than the screen shows it in its middle.
void PlaceScreen(Presenter& p) {
    p.renderer.top = std::max(0, (p.size.rows - kFrameRows) / 2);
    p.renderer.left = std::max(0, (p.size.columns - kFrameColumns) / 2);
    p.renderer.terminalRows = p.size.rows;
    p.renderer.terminalColumns = p.size.columns;
}

void PushKeys(Presenter& p) {
    for (const KeyEvent& event : p.events) {
        if (!p.paused) {
            PushKeyEvent(p.block, event);
        } else if (p.heldKeys.size() < kKeyRingSize) {  // beyond a full ring a PC drops keys too
            p.heldKeys.push_back(event);
        }
    }
    p.events.clear();
}

void Pause(Presenter& p) {
    if (p.paused) return;
    PauseMachineClock(p.block);
    p.paused = true;
}

void Resume(Presenter& p) {
    if (!p.paused) return;
    p.paused = false;
    ResumeMachineClock(p.block);
    for (const KeyEvent& event : p.heldKeys) PushKeyEvent(p.block, event);
    p.heldKeys.clear();
}

void Draw(Presenter& p, int64_t now) {
    p.lastFrameMicros = now;
    p.mustDraw = false;
    // Read the counter before the cells: a change made while composing shows next frame.
    p.changesShown = p.block.changes.load(std::memory_order_acquire);
    if (TooSmall(p.size)) {
        if (!p.sizeMessageShown) ShowSizeMessage(p);
        p.sizeMessageShown = true;
        Pause(p);  // a question's time must not run out unseen
        return;
    }
    p.sizeMessageShown = false;
    p.blinkShown = BlinkOnAt(now);
    PresentDisplay(p.renderer, p.block.display, FrameOptions{p.blinkShown, p.caps.quadrants}, p.wanted, p.out);
    if (!p.out.empty()) WriteAll(STDOUT_FILENO, p.out);
    p.out.clear();
    Resume(p);  // the screen is in view again: the held keys go on after it
}

// Runs the decoder with the machine's lock flags, and gives back to the
// machine those that the keyboard's lock keys changed.
template <class Decoding>
void DecodeKeys(Presenter& p, Decoding decode) {
    std::atomic<uint8_t>& flags = p.block.keyboard.lockFlags;
    const uint8_t before = flags.load();
    p.keys.machineLocks = before;
    decode();
    const uint8_t changed = before ^ p.keys.machineLocks;
    if ((changed & p.keys.machineLocks) != 0) flags.fetch_or(changed & p.keys.machineLocks);
    if ((changed & before) != 0) flags.fetch_and(static_cast<uint8_t>(~(changed & before)));
    PushKeys(p);
}

// Images, colours and cell size as the terminal tells them; keys typed
// meanwhile go to the program.
// The terminal's answers (pictures, colours, the cell size) may take a quarter
// of a second or never come: they are asked for once the first frame is
// out. That frame is drawn again after them, in the way they tell, and over
// anything a terminal showed of a question it did not know.
void AskTheTerminal(Presenter& p) {
    p.terminalAsked = true;
    const TerminalAnswers answers = QueryTerminal(p.caps);
    UseTerminalAnswers(answers, p.caps, p.renderer);
    p.sizeMessageShown = false;  // its advice may depend on what the terminal said
    FeedKeyBytes(p.keys, answers.typed, MonotonicMicros(), p.events);
    PushKeys(p);
    // The keyboard question goes after the others have been answered, so that
    // its answer comes through the key decoder, which knows it.
    AskForKittyKeys();
    ForgetTerminal(p.renderer);
    p.mustDraw = true;
}

void ReapChild(Presenter& p) {
    if (p.childEnded) return;
    int status = 0;
    if (waitpid(p.child, &status, WNOHANG) == p.child) {
        p.childEnded = true;
        p.childStatus = status;
    }
}

void EndChild(Presenter& p, int signal) {
    p.block.terminal.presenterEnds.store(1, std::memory_order_release);
    if (!p.childEnded) kill(p.child, signal);
    if (p.stopSignal == 0) p.stopSignal = signal;
}

void HandleSignals(Presenter& p) {
    signalfd_siginfo info{};
    while (read(p.signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        switch (static_cast<int>(info.ssi_signo)) {
            case SIGCHLD: ReapChild(p); break;
            case SIGWINCH:
                p.size = CurrentTerminalSize();
                PlaceScreen(p);
                ForgetTerminal(p.renderer);
                p.sizeMessageShown = false;
                p.mustDraw = true;
                break;
            case SIGCONT:
                ReenterTerminal();
                ForgetTerminal(p.renderer);
                p.sizeMessageShown = false;
                p.mustDraw = true;
                break;
            default:  // SIGTERM, SIGHUP, SIGINT, SIGQUIT: the run is to end
                EndChild(p, static_cast<int>(info.ssi_signo));
                break;
        }
    }
}

void ReadKeys(Presenter& p, int64_t now) {
    char buffer[4096];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {  // the terminal has gone
        p.onTerminal = false;
        EndChild(p, SIGHUP);
        return;
    }
    DecodeKeys(p, [&] { FeedKeyBytes(p.keys, std::string_view(buffer, static_cast<size_t>(n)), now, p.events); });
    if (p.keys.kittyKeysOffered && !p.keys.kittyKeys) StartKittyKeys(p.keys);
}

// Waits for whatever comes first: input, a signal, a change of the machine, or
// `wakeMicros` (kNever: no time limit).
void WaitFor(Presenter& p, int64_t now, int64_t wakeMicros) {
    pollfd fds[3] = {{p.signals, POLLIN, 0}, {p.changeNotice, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const int count = p.onTerminal ? 3 : 2;
    timespec timeout{};
    timespec* limit = nullptr;
    if (wakeMicros != kNever) {
        const int64_t wait = std::max<int64_t>(wakeMicros - now, 0);
        timeout = {static_cast<time_t>(wait / 1000000), static_cast<long>(wait % 1000000) * 1000};
        limit = &timeout;
    }
    if (ppoll(fds, count, limit, nullptr) <= 0) return;
    if ((fds[0].revents & POLLIN) != 0) HandleSignals(p);
    if ((fds[1].revents & POLLIN) != 0) TakeChangeNotice(p.changeNotice);
    if (count == 3 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadKeys(p, MonotonicMicros());
}

void Run(Presenter& p) {
    while (!p.childEnded && p.stopSignal == 0) {
        const int64_t now = MonotonicMicros();
        if (!p.onTerminal) {
            WaitFor(p, now, kNever);
            continue;
        }
        if (now >= KeyDecoderDeadline(p.keys)) {
            // Bytes that came while this process waited to run join the waiting ones first.
            pollfd input{STDIN_FILENO, POLLIN, 0};
            if (poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0) ReadKeys(p, now);
            if (p.onTerminal) DecodeKeys(p, [&] { ExpireKeyBytes(p.keys, now, p.events); });
        }
        // The notice of a too small terminal does not blink.
        const bool blinks = p.wanted.blinking && !p.sizeMessageShown;
        const bool due = p.mustDraw || p.block.changes.load(std::memory_order_acquire) != p.changesShown ||
                         (blinks && BlinkOnAt(now) != p.blinkShown);
        const int64_t nextFrame = p.lastFrameMicros + kFrameMicros;
        if (due && now >= nextFrame) {
            Draw(p, now);
            if (!p.terminalAsked) AskTheTerminal(p);
            continue;
        }
        int64_t wake = kNever;
        if (due) {
            wake = nextFrame;
        } else if (WatchForChange(p.block, p.changesShown)) {
            continue;  // it changed meanwhile
        }
        if (blinks) wake = std::min(wake, NextBlinkTurn(now));
        wake = std::min(wake, KeyDecoderDeadline(p.keys));
        WaitFor(p, now, wake);
    }
    if (p.childEnded) return;
    // Told to stop: give the program a moment to end by the signal, then make sure.
    Resume(p);  // a paused clock would keep a waiting program from seeing its end
    const int64_t giveUp = MonotonicMicros() + kChildGraceMicros;
    for (int64_t now = MonotonicMicros(); !p.childEnded && now < giveUp; now = MonotonicMicros()) {
        WaitFor(p, now, giveUp);
        ReapChild(p);
    }
    if (!p.childEnded) {
        kill(p.child, SIGKILL);
        if (waitpid(p.child, &p.childStatus, 0) == p.child) p.childEnded = true;
    }
}

int Report(const Presenter& p) {
    const size_t length = strnlen(p.block.lastError, sizeof p.block.lastError);
    if (length > 0) std::fprintf(stderr, "%.*s\n", static_cast<int>(length), p.block.lastError);
    if (!p.childEnded) return 1;
    if (WIFSIGNALED(p.childStatus)) {
        const int signal = WTERMSIG(p.childStatus);
        std::fprintf(stderr, "tarvelin: the program ended with signal %d (%s)\n", signal, strsignal(signal));
        return 128 + signal;
    }
    return WIFEXITED(p.childStatus) ? WEXITSTATUS(p.childStatus) : 1;
}

}  // namespace

int PresentMachine(HostedMachine& machine, pid_t child) {
    Presenter p{*machine.block, child};
    p.changeNotice = machine.changeNotice;

    // Signals arrive through a descriptor the loop polls, so that an ending is
    // handled at one place with the terminal in a known state.
    sigset_t handled, previous;
    sigemptyset(&handled);
    for (int signal : {SIGCHLD, SIGWINCH, SIGCONT, SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&handled, signal);
    sigprocmask(SIG_BLOCK, &handled, &previous);
    p.signals = signalfd(-1, &handled, SFD_NONBLOCK | SFD_CLOEXEC);
    signal(SIGPIPE, SIG_IGN);  // a vanished terminal shows as a failed write
    ReapChild(p);              // it may have ended before its SIGCHLD could be seen

    std::string failure;
    // The sound device can take a tenth of a second to open (or to fail to):
    // it opens beside the first frame, not before it. Declared first, so that
    // the opener is joined before the output it made goes.
    std::unique_ptr<SpeakerOutput, void (*)(SpeakerOutput*)> speaker{nullptr, nullptr};
    std::unique_ptr<SpeechOutput, void (*)(SpeechOutput*)> speech{nullptr, nullptr};  // speaks through `speaker`
    std::jthread soundOpener;
    try {
        p.caps = LoadTerminalCapabilities();
        p.renderer.depth = p.caps.depth;
        p.renderer.shapes = p.caps.shapes;
        p.renderer.encoding = p.caps.encoding;
        InitialiseKeyDecoder(p.keys, p.caps.name, p.caps.terminfo);
        // Said before the terminal is taken, so that it stays above the last
        // screen once the run is over.
        if (!SpeakerOutputFound()) std::fprintf(stderr, "%s\n", kNoSoundNotice);
        p.onTerminal = EnterTerminal(p.caps, child, p.block.terminal);
        p.size = CurrentTerminalSize();
        PlaceScreen(p);
        if (p.onTerminal) AskToFit(p);
        p.mustDraw = TooSmall(p.size);  // the notice, and the pause, from the start
        // Started after the signals are blocked, so that its threads never take them.
        soundOpener = std::jthread([&] {
            speaker = StartSpeakerOutput(p.block);
            speech = StartSpeechOutput(p.block, speaker.get());
        });
        Run(p);
    } catch (const std::exception& error) {
        failure = error.what();
        EndChild(p, SIGTERM);
        if (waitpid(p.child, &p.childStatus, 0) == p.child) p.childEnded = true;
    }
    if (soundOpener.joinable()) soundOpener.join();
    speech.reset();
    speaker.reset();  // it silences stderr while it opens the device
    if (p.onTerminal) WriteAll(STDOUT_FILENO, PictureRemoval(p.renderer));
    LeaveTerminal();
    // Leaving the alternate screen took the program's last screen away (an
    // error screen, say): it stays readable as text on the normal screen.
    // Without one the program's screen is still there, the shell's prompt
    // would land in its middle: it gives way to the same text from the top.
    if (p.onTerminal) {
        const std::string last = LastScreenText(p.block.display, p.renderer.encoding);
        WriteAll(STDOUT_FILENO, p.caps.alternateScreen ? last : "\x1b[H\x1b[2J" + last);
    }
    if (p.signals >= 0) close(p.signals);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (!failure.empty()) std::fprintf(stderr, "tarvelin: the presenter failed: %s\n", failure.c_str());
    if (p.onTerminal && !p.caps.encodingWarning.empty()) std::fprintf(stderr, "%s\n", p.caps.encodingWarning.c_str());
    return Report(p);
}

}  // namespace tarvelin
