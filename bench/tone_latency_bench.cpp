// SPDX-License-Identifier: GPL-3.0-or-later
// Delay from a Tone call to its first audible sample leaving the speaker output
// for the sound hardware: with the sound running, and for the first tone after
// a quiet spell, which starts the sound again. Through the default sound device
// (or SDL's file-writing driver where there is none), then through a private
// PulseAudio and PipeWire server with a null sink, where the figure includes
// what the server holds before the sample (its buffer of our stream).
// After a long quiet spell a server's stream has been let go: the figure then
// includes making it again. Then a countdown's tick tones a second apart.
// Budget: the first tone after a quiet spell within 30 ms of its call.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/sound_server.h"
#include "console/console.h"
#include "console/machine/machine_link.h"
#include "console/presenter/speaker_output.h"
#include "tests/console/presenter/speaker_observation.h"

using namespace tarvelin;

namespace {

// Milliseconds from the call to the tone's first sample, `trials` times, each
// call `pauseSeconds` (and a little) after the previous tone, `ticks` long.
void Measure(MachineLink& link, MachineBlock& block, const SpeakerOutput& output, int trials, double pauseSeconds,
             double ticks = 1) {
    std::vector<double> delays;
    int unheard = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SleepSeconds(pauseSeconds + 0.001 * (trial % 7));  // calls at moments unrelated to the output's blocks
        int64_t called = link.NowMicros();
        Tone(1000, ticks);
        const Speaker& speaker = block.speaker;
        int64_t start = speaker.queue[(speaker.queued.load() - 1) % kToneQueueSize].startMicros;
        // A device that stalls may skip the tone altogether.
        while (LatestSpeakerOnset(output).toneStartMicros != start && link.NowMicros() - called < 1000000) {
            SleepSeconds(0.001);
        }
        if (LatestSpeakerOnset(output).toneStartMicros != start) {
            ++unheard;
            continue;
        }
        delays.push_back((LatestSpeakerOnset(output).firstSampleMicros - called) / 1000.0);
    }
    std::sort(delays.begin(), delays.end());
    if (!delays.empty()) {
        std::printf("  min %.1f ms, median %.1f ms, max %.1f ms over %zu tones", delays.front(),
                    delays[delays.size() / 2], delays.back(), delays.size());
    }
    std::printf("%s%d not heard within 1 s\n", delays.empty() ? "  " : "; ", unheard);
}

void MeasureThrough(MachineLink& link, MachineBlock& block, const SpeakerOutput& output, const char* through) {
    std::printf("Tone call to first audible sample, through %s:\n", through);
    std::printf(" with the sound running:\n");
    Measure(link, block, output, 40, 0.05);
    const int opensBefore = CurrentSpeakerDevice(output).opens;
    std::printf(" the first tone after a quiet spell (each starts the sound again):\n");
    Measure(link, block, output, 5, kSpeakerHoldMicros / 1e6 + 0.2);
    if (CurrentSpeakerDevice(output).keptOpen) {
        std::printf("  (the device started too slowly to be closed: it stayed open)\n");
    } else {
        std::printf("  the sound started %d times for them\n", CurrentSpeakerDevice(output).opens - opensBefore);
    }
    if (!CurrentSpeakerDevice(output).server) return;
    const int letGoBefore = CurrentSpeakerDevice(output).streamsLetGo;
    std::printf(" the first tone after a long quiet spell (the stream let go, and made again for it):\n");
    Measure(link, block, output, 3, kServerLetGoMicros / 1e6 + 0.5);
    std::printf("  the stream was let go %d times\n", CurrentSpeakerDevice(output).streamsLetGo - letGoBefore);
    // PipeWire takes these as clicks: the figure includes the server's own 10 ms buffer of them.
    std::printf(" a countdown's tick tone (0.55 ms) a second after the last:\n");
    Measure(link, block, output, 8, 1, 0.01);
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // nothing left in the buffer for the servers to print again
    if (!SpeakerOutputFound()) {
        std::puts("neither SDL2 nor libpulse found: no sound output to measure");
        return 0;
    }
    HostedMachine machine = CreateHostedMachine();
    std::unique_ptr<MachineLink> link = MakeHostedLink(*machine.block);
    AttachMachine(*link);
    {
        const char* device = "the default sound device";
        auto output = StartSpeakerOutput(*machine.block);
        if (!output) {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
            device = "SDL's disk driver (no sound device here)";
            output = StartSpeakerOutput(*machine.block);
        }
        if (output) {
            MeasureThrough(*link, *machine.block, *output, device);
        } else {
            std::puts("no sound output could be opened");
        }
        unsetenv("SDL_AUDIODRIVER");  // the servers come next
    }
    struct Server {
        bench::ServerKind kind;
        const char* label;
    };
    for (const Server& server : {Server{bench::ServerKind::PulseAudio, "a PulseAudio null sink"},
                                 Server{bench::ServerKind::PipeWire, "a PipeWire null sink"}}) {
        if (!ServerSpeakerFound()) break;
        bench::SoundServer running = bench::StartSoundServer(server.kind, 5);  // as a desktop has it
        if (running.group == 0) {
            std::printf("%s: skipped, %s\n", server.label, running.why.c_str());
            continue;
        }
        setenv("XDG_RUNTIME_DIR", running.runtimeDir.c_str(), 1);
        auto output = StartSpeakerOutput(*machine.block);
        if (output && CurrentSpeakerDevice(*output).server) {
            MeasureThrough(*link, *machine.block, *output, server.label);
        } else {
            std::printf("%s: the server was not reached\n", server.label);
        }
        output.reset();
        bench::StopSoundServer(running);
    }
    DetachMachine();
    return 0;
}
