// SPDX-License-Identifier: GPL-3.0-or-later
// A question waiting for its answer with its countdown running: processor time
// of the program and its presenter, the presenter's writes to the terminal and
// the wake-ups of both sides for each tick, how soon an arrow key's effect reaches the
// terminal, and when the last tick of a 60-second countdown comes. A real hosted
// pair runs under a pseudo-terminal: this program starts itself as the drill.
// Budgets: under 0.5% of one core; one write and one wake-up on each side per
// tick (with a sound server, at most 3 presenter wake-ups a tick and under
// 0.3% of a core for the server); a key's effect within one frame (under 20 ms);
// the last tick within one clock tick (55 ms) of 60 s.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/hosted_pair.h"
#include "bench/sound_server.h"
#include "console/console.h"
#include "drill/drill.h"
#include "drill/question_parts.h"
#include "mainflow/session_state.h"

namespace {

using namespace tarvelin;

constexpr double kMeasureSeconds = 5;
constexpr double kTicksSeconds = 10;  // ticks counted: a sound server's small share of a core needs the longer window
constexpr int kLatencyKeys = 40;
constexpr int kCountdownSeconds = 60;
constexpr double kSettleSeconds = 1.5;  // start-up, the header and the box revealed

// ---- the drill side --------------------------------------------------------------

// One question of four choices at 20 words a minute: 400 characters of meanings
// give the full minute.
// `ticking`: with the sound on, as a drill starts, each tick sounds its two tones.
void PrepareQuestion(SessionState& session, DrillProgress& progress, bool ticking) {
    session.userName = "BENCH";
    session.settings = {1, 4, 20};
    session.perfectScore = 1;
    session.soundOff = !ticking;
    session.tickLengths = ticking ? kSoundOnTickLengths : std::array<double, 2>{0, 0};
    SizeDrillTables(progress, session.settings);
    progress.questionNumber = 1;
    progress.correctPosition = 1;
    progress.headwords[1] = "ABATE (uh BATE)";
    for (int k = 1; k <= 4; ++k) progress.definitionTexts[static_cast<size_t>(k)] = std::string(100, 'a' + k);
    progress.textLengths[1] = 400;
    DrawDrillHeader(session, progress);
}

void QuestionProgram(const std::string& resultFile, bool ticking) {
    SessionState session;
    DrillProgress progress;
    PrepareQuestion(session, progress, ticking);
    const std::function<void()> end = [] { EndProgram(); };
    if (resultFile.empty()) {
        AskQuestion(session, progress, end);  // the measuring side ends it by killing it
        return;
    }
    ShowQuestion(session, progress);
    // The monotonic clock, finer than the machine clock's ticks (the machine runs at real time here).
    const auto start = std::chrono::steady_clock::now();
    try {
        AnswerQuestion(session, progress, end);
    } catch (const drill::CountdownExpired&) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::ofstream(resultFile) << elapsed.count() << "\n";
    }
}

// ---- the measuring side ----------------------------------------------------------

using namespace tarvelin::bench;

// Writes of the presenter over `seconds`: its bursts of bytes, 5 ms apart at
// least (the terminal may hand one write over in several reads).
int CountWrites(const Pair& pair, double seconds) {
    int writes = 0;
    double last = -1;
    char buffer[65536];
    for (double now = Now(), until = now + seconds; now < until; now = Now()) {
        pollfd fd{pair.terminal, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>((until - now) * 1000) + 1) <= 0) continue;
        if (read(pair.terminal, buffer, sizeof buffer) <= 0) break;
        if (last < 0 || Now() - last > 0.005) ++writes;
        last = Now();
    }
    return writes;
}

// The countdown's ticks with their tones, as the user's machine plays them:
// `server` null for no sound server (SDL, or silence), else the private one
// the pair plays through.
void MeasureTicks(const char* self, const char* label, const SoundServer* server) {
    if (server != nullptr) {
        setenv("XDG_RUNTIME_DIR", server->runtimeDir.c_str(), 1);
        unsetenv("SDL_AUDIODRIVER");
    }
    Pair pair = StartPair(self, "--question-ticking", "", kSettleSeconds);
    const auto presenter0 = Switches(pair.presenter), program0 = Switches(pair.program);
    const double serverCpu0 = server != nullptr ? ServerCpuSeconds(*server) : 0;
    const auto serverWakes0 = server != nullptr ? ServerSwitches(*server) : 0;
    const int writes = CountWrites(pair, kTicksSeconds);
    const auto presenter = Switches(pair.presenter), program = Switches(pair.program);
    std::printf(
        "  each countdown tick (its tones on), %s: %.1f writes to the terminal; wake-ups: presenter %.1f, program %.1f"
        " (over %.0f ticks)\n",
        label, writes / kTicksSeconds, (Total(presenter) - Total(presenter0)) / kTicksSeconds,
        (Total(program) - Total(program0)) / kTicksSeconds, kTicksSeconds);
    std::printf("    by thread over the %.0f ticks: presenter%s; program%s\n", kTicksSeconds,
                WakeupsSince(presenter0, presenter).c_str(), WakeupsSince(program0, program).c_str());
    if (server != nullptr) {
        std::printf("    the server: %.3f%% of one core, %.0f wake-ups a second (budget 0.3%%)\n",
                    (ServerCpuSeconds(*server) - serverCpu0) / kTicksSeconds * 100,
                    (ServerSwitches(*server) - serverWakes0) / kTicksSeconds);
    }
    StopPair(pair, "");
}

void MeasureTicksWithServer(const char* self, ServerKind kind, int suspendSeconds, const char* label) {
    SoundServer server = StartSoundServer(kind, suspendSeconds);
    if (server.group == 0) {
        std::printf("  each countdown tick, %s: skipped: %s\n", label, server.why.c_str());
        return;
    }
    MeasureTicks(self, label, &server);
    StopSoundServer(server);
}

void MeasureWaiting(const char* self) {
    Pair pair = StartPair(self, "--question", "", kSettleSeconds);
    const CpuShare share = MeasureCpu(pair, kMeasureSeconds);
    std::printf(
        "  waiting with the countdown: program %.3f%%  presenter %.3f%%  together %.3f%% of one core"
        " (budget 0.5%%)\n",
        share.programPercent, share.presenterPercent, share.programPercent + share.presenterPercent);
    const std::vector<double> delays = KeyDelays(pair, "\x1b[B", kLatencyKeys);
    StopPair(pair, "");
    if (delays.empty()) {
        std::printf("  Down to the moved highlight: no answer\n");
        return;
    }
    std::printf("  Down to the moved highlight: median %.1f ms, worst %.1f ms over %zu keys (budget 20 ms)\n",
                delays[delays.size() / 2], delays.back(), delays.size());
}

void MeasureCountdown(const char* self) {
    char name[] = "/tmp/tarvelin-question-bench-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return;
    close(fd);
    Pair pair = StartPair(self, "--question", name, kSettleSeconds);
    Drain(pair, Now() + kCountdownSeconds + 2);
    StopPair(pair, "");
    std::ifstream in(name);
    double seconds = -1;
    in >> seconds;
    unlink(name);
    if (seconds < 0) {
        std::printf("  60-second countdown: did not run out\n");
        return;
    }
    std::printf("  60-second countdown: last tick after %.3f s, %.1f ms from 60 s (budget one tick, 55 ms)\n", seconds,
                (seconds - kCountdownSeconds) * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (std::strcmp(argv[1], "--question") == 0 || std::strcmp(argv[1], "--question-ticking") == 0)) {
        const std::string resultFile = argv[2];
        const bool ticking = std::strcmp(argv[1], "--question-ticking") == 0;
        return RunConsoleProgram(argc, argv, [&] { QuestionProgram(resultFile, ticking); });
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // nothing left in the buffer for the children to print again
    std::printf("question_bench: a question of the drill and its presenter under a pseudo-terminal\n");
    const char* savedRuntimeDir = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeDir = savedRuntimeDir != nullptr ? savedRuntimeDir : "";
    MeasureTicks(argv[0], "sound as the system has it", nullptr);
    MeasureTicksWithServer(argv[0], ServerKind::PulseAudio, 5, "PulseAudio, idle sink suspended after 5 s");
    MeasureTicksWithServer(argv[0], ServerKind::PulseAudio, -1, "PulseAudio, no suspend module");
    MeasureTicksWithServer(argv[0], ServerKind::PipeWire, 5, "PipeWire");
    if (savedRuntimeDir != nullptr) setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    MeasureWaiting(argv[0]);
    MeasureCountdown(argv[0]);
    return 0;
}
