// SPDX-License-Identifier: GPL-3.0-or-later
// How often a hosted program and its presenter wake while nothing on the
// screen changes, what they cost together, and how soon the first frame
// reaches the terminal with and without a sound device. A still screen is
// measured before any tone, and after one (once the sound has had 3 s to go
// quiet), through SDL and through a private PulseAudio and PipeWire server
// with a null sink, whose own processor time is measured beside it. A real
// hosted pair runs under a pseudo-terminal: this program starts itself as the
// program. Budgets: no presenter wake-up in 10 s on a still screen; program and
// presenter under 0.05% of one core; the server no busier than without us;
// the first frame within 30 ms of the start.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/hosted_pair.h"
#include "bench/sound_server.h"
#include "console/console.h"
#include "console/presenter/speaker_output.h"
#include "console/waiting.h"

namespace {

using namespace tarvelin;
using bench::ChildOf;
using bench::CpuSeconds;
using bench::Now;
using bench::Switches;
using bench::Total;
using bench::WakeupsSince;

constexpr double kStillSeconds = 10;
constexpr int kStartRuns = 15;
constexpr const char* kScreenText = "Nothing moves here";
constexpr double kQuietAfterToneSeconds = 3;
// A sound server's stream, corked after the hold, is let go later still.
constexpr double kServerQuietAfterToneSeconds = kServerLetGoMicros / 1e6 + 1;

// ---- the program -----------------------------------------------------------------

void StillProgram(bool toneFirst) {
    if (toneFirst) Tone(880, 3);
    SetColour(15, 1);
    ClearScreen();
    Locate(12, 30);
    PrintText(kScreenText);
    while (WaitForKeyPress() != Keys::Esc) {
    }
}

// ---- the measuring side ----------------------------------------------------------

struct Pair {
    pid_t presenter = 0;
    pid_t program = 0;
    int terminal = -1;
    std::string output;
};

// Reads what the presenter sends until `until` or until `wanted` has come;
// returns when it came, or -1.
double Drain(Pair& pair, double until, const char* wanted = nullptr) {
    char buffer[65536];
    for (double now = Now(); now < until; now = Now()) {
        pollfd fd{pair.terminal, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>((until - now) * 1000) + 1) <= 0) continue;
        const ssize_t n = read(pair.terminal, buffer, sizeof buffer);
        if (n <= 0) break;
        if (wanted == nullptr) continue;
        pair.output.append(buffer, static_cast<size_t>(n));
        if (pair.output.find(wanted) != std::string::npos) return Now();
    }
    return -1;
}

// How the pair's sound goes: the SDL audio driver to ask for (null leaves the
// environment's choice), the sound server's runtime directory (empty: the
// environment's), and whether the program plays a tone before its still screen.
struct Sound {
    const char* driver = nullptr;
    std::string runtimeDir;
    bool toneFirst = false;
};

Pair Start(const char* self, const Sound& sound, double& firstFrameMillis) {
    Pair pair;
    winsize size{25, 80, 0, 0};
    const double started = Now();
    pair.presenter = forkpty(&pair.terminal, nullptr, nullptr, &size);
    if (pair.presenter == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        unsetenv("TARVELIN_MACHINE_FD");
        if (sound.driver != nullptr) setenv("SDL_AUDIODRIVER", sound.driver, 1);
        if (!sound.runtimeDir.empty()) setenv("XDG_RUNTIME_DIR", sound.runtimeDir.c_str(), 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);  // the disk driver's output goes nowhere
        execl(self, self, sound.toneFirst ? "--program-tone" : "--program", static_cast<char*>(nullptr));
        _exit(127);
    }
    const double shown = Drain(pair, started + 2.0, kScreenText);
    firstFrameMillis = shown > 0 ? (shown - started) * 1000 : -1;
    Drain(pair, Now() + 0.3);  // the sound device opening beside it settles
    pair.program = ChildOf(pair.presenter);
    return pair;
}

void Stop(Pair& pair) {
    if (write(pair.terminal, "\x1b", 1) != 1) kill(pair.presenter, SIGTERM);
    Drain(pair, Now() + 0.3);
    int status = 0;
    waitpid(pair.presenter, &status, 0);
    close(pair.terminal);
}

// `server`: the sound server whose processor time is measured beside, or null.
void MeasureStill(const char* self, const Sound& sound, const char* label, const bench::SoundServer* server = nullptr) {
    double serverIdle = 0, serverIdleWakes = 0;
    if (server != nullptr) {  // the server by itself first
        const double cpu0 = bench::ServerCpuSeconds(*server), start = Now();
        const long long wakes0 = bench::ServerSwitches(*server);
        usleep(static_cast<useconds_t>(kStillSeconds / 2 * 1e6));
        serverIdle = (bench::ServerCpuSeconds(*server) - cpu0) / (Now() - start) * 100;
        serverIdleWakes = (bench::ServerSwitches(*server) - wakes0) / (Now() - start);
    }
    double firstFrame = 0;
    Pair pair = Start(self, sound, firstFrame);
    // With nothing to be heard, the sound stops after its hold.
    const double quiet = server != nullptr ? kServerQuietAfterToneSeconds : kQuietAfterToneSeconds;
    Drain(pair, Now() + (sound.toneFirst ? quiet : kSpeakerHoldMicros / 1e6));
    const double serverCpu0 = server != nullptr ? bench::ServerCpuSeconds(*server) : 0;
    const long long serverWakes0 = server != nullptr ? bench::ServerSwitches(*server) : 0;
    const auto presenter0 = Switches(pair.presenter);
    const long long program0 = Total(Switches(pair.program));
    const double presenterCpu0 = CpuSeconds(pair.presenter), programCpu0 = CpuSeconds(pair.program);
    const double start = Now();
    Drain(pair, start + kStillSeconds);
    const double elapsed = Now() - start;
    const auto presenter = Switches(pair.presenter);
    const long long programWakes = Total(Switches(pair.program)) - program0;
    const double cpu =
        (CpuSeconds(pair.presenter) - presenterCpu0 + CpuSeconds(pair.program) - programCpu0) / elapsed * 100;
    std::printf("  %-36s presenter %lld wake-ups (by thread:%s), program %lld; together %.4f%% of one core in %.0f s\n",
                label, Total(presenter) - Total(presenter0), WakeupsSince(presenter0, presenter).c_str(), programWakes,
                cpu, elapsed);
    if (server != nullptr) {
        std::printf(
            "  %-36s the server: %.3f%% of one core and %.1f wake-ups a second beside it, %.3f%% and %.1f by "
            "itself\n",
            "", (bench::ServerCpuSeconds(*server) - serverCpu0) / elapsed * 100,
            (bench::ServerSwitches(*server) - serverWakes0) / elapsed, serverIdle, serverIdleWakes);
    }
    Stop(pair);
}

void MeasureStillWithServer(const char* self, bench::ServerKind kind, int suspendSeconds, const char* label) {
    bench::SoundServer server = bench::StartSoundServer(kind, suspendSeconds);
    if (server.group == 0) {
        std::printf("  %-36s skipped: %s\n", label, server.why.c_str());
        return;
    }
    MeasureStill(self, Sound{nullptr, server.runtimeDir, true}, label, &server);
    bench::StopSoundServer(server);
}

void MeasureStart(const char* self, const char* driver, const char* label) {
    std::vector<double> millis;
    for (int run = 0; run < kStartRuns; ++run) {
        double firstFrame = -1;
        Pair pair = Start(self, Sound{driver}, firstFrame);
        if (firstFrame > 0) millis.push_back(firstFrame);
        Stop(pair);
    }
    std::sort(millis.begin(), millis.end());
    if (millis.empty()) {
        std::printf("  %-26s no frame\n", label);
        return;
    }
    std::printf("  %-26s first frame after %.1f ms (median), %.1f ms worst of %zu starts\n", label,
                millis[millis.size() / 2], millis.back(), millis.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--program") == 0 || std::strcmp(argv[1], "--program-tone") == 0)) {
        const bool toneFirst = std::strcmp(argv[1], "--program-tone") == 0;
        return RunConsoleProgram(argc, argv, [toneFirst] { StillProgram(toneFirst); });
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // nothing left in the buffer for the children to print again
    struct Audio {
        const char* driver;
        const char* label;
    };
    const Audio kAudio[] = {
        {nullptr, "sound as the system has it"},
        {"no-such-driver", "no sound device"},
        {"dummy", "SDL dummy device"},
        {"disk", "SDL disk device"},
    };
    std::printf("presenter_wakeup_bench: a still screen for %.0f s (budgets: no presenter wake-up, under 0.05%%)\n",
                kStillSeconds);
    MeasureStill(argv[0], Sound{}, "sound as the system has it");
    MeasureStill(argv[0], Sound{"no-such-driver"}, "no sound device");
    MeasureStill(argv[0], Sound{"dummy"}, "SDL dummy device");
    MeasureStill(argv[0], Sound{"dummy", "", true}, "SDL dummy device, a tone first");
    // As desktops have them: PulseAudio suspends an idle sink after 5 s, or never
    // where the module is not loaded; PipeWire after 5 s.
    MeasureStillWithServer(argv[0], bench::ServerKind::PulseAudio, 5, "PulseAudio, suspend 5 s, a tone first");
    MeasureStillWithServer(argv[0], bench::ServerKind::PulseAudio, -1, "PulseAudio, no suspend, a tone first");
    MeasureStillWithServer(argv[0], bench::ServerKind::PipeWire, 5, "PipeWire, a tone first");
    std::printf("start-up to the first frame (budget 30 ms)\n");
    for (const Audio& audio : kAudio) MeasureStart(argv[0], audio.driver, audio.label);
    return 0;
}
