// SPDX-License-Identifier: GPL-3.0-or-later
// Delay from a Speak call (the question drawn, its word asked for) to the first
// sample of speech leaving the speaker output for the sound hardware: right
// after a tone, with the sound running, and after a quiet spell, which starts
// the sound again. Through SDL's file-writing driver, then a private
// PulseAudio null sink. The figure includes the synthesis of the word and the
// breath kept after the audible tones queued before it. Budget: 50 ms.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/sound_server.h"
#include "console/console.h"
#include "console/machine/machine_link.h"
#include "console/presenter/speaker_output.h"
#include "console/presenter/speech_output.h"
#include "tests/console/presenter/speaker_observation.h"

using namespace tarvelin;

namespace {

constexpr const char* kWord = "[[k'oUdZ@nt]]";

// Milliseconds from the call to the first sample of speech, `trials` times,
// each `pauseSeconds` after the previous speech ended; with `toneLeadSeconds`
// of 0 or more, a tone of `toneTicks` at `frequency` is asked that long before
// each call (at 0 an audible one holds the speech until it ends).
void Measure(MachineLink& link, const SpeakerOutput& output, int trials, double pauseSeconds, double toneLeadSeconds,
             double frequency = 1000, double toneTicks = 1) {
    std::vector<double> delays;
    int unheard = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SleepSeconds(pauseSeconds + 0.001 * (trial % 7));
        if (toneLeadSeconds >= 0) {
            Tone(frequency, toneTicks);
            if (toneLeadSeconds > 0) SleepSeconds(toneLeadSeconds);  // 0 would wait for a key
        }
        const int64_t before = LatestBesideOnset(output);
        const int64_t called = link.NowMicros();
        Speak(kWord);
        while (LatestBesideOnset(output) == before && link.NowMicros() - called < 2000000) SleepSeconds(0.0005);
        if (LatestBesideOnset(output) == before) {
            ++unheard;
        } else {
            delays.push_back((LatestBesideOnset(output) - called) / 1000.0);
        }
        while (Speaking()) SleepSeconds(0.005);
    }
    std::sort(delays.begin(), delays.end());
    if (!delays.empty()) {
        std::printf("  min %.1f ms, median %.1f ms, max %.1f ms over %zu words", delays.front(),
                    delays[delays.size() / 2], delays.back(), delays.size());
    }
    std::printf("%s%d not heard within 2 s\n", delays.empty() ? "  " : "; ", unheard);
}

void MeasureThrough(MachineLink& link, MachineBlock& block, SpeakerOutput& output, const char* through) {
    auto speech = StartSpeechOutput(block, &output);
    if (!speech) {
        std::printf("%s: speech could not start\n", through);
        return;
    }
    std::printf("Speak call to first sample of speech, through %s:\n", through);
    std::printf(" with the sound running (a tone 0.15 s before):\n");
    Measure(link, output, 20, 0.05, 0.15);
    std::printf(" straight after a tone (speech waits for it):\n");
    Measure(link, output, 10, 0.3, 0);
    std::printf(" straight after the question's box is revealed (a silent tone of 0.1 ticks):\n");
    Measure(link, output, 10, 0.3, 0, kSilentFrequency, 0.1);
    std::printf(" after a quiet spell (each starts the sound again):\n");
    Measure(link, output, 5, kSpeakerHoldMicros / 1e6 + 0.3, -1);
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!SpeakerOutputFound() || !SpeechEngineFound()) {
        std::puts("no sound output or no speech engine: nothing to measure");
        return 0;
    }
    HostedMachine machine = CreateHostedMachine();
    std::unique_ptr<MachineLink> link = MakeHostedLink(*machine.block);
    AttachMachine(*link);
    if (SdlSpeakerFound()) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        auto output = StartSpeakerOutput(*machine.block);
        if (output) MeasureThrough(*link, *machine.block, *output, "SDL's disk driver");
        unsetenv("SDL_AUDIODRIVER");
    }
    if (ServerSpeakerFound()) {
        bench::SoundServer running = bench::StartSoundServer(bench::ServerKind::PulseAudio, 5);
        if (running.group == 0) {
            std::printf("a PulseAudio null sink: skipped, %s\n", running.why.c_str());
        } else {
            setenv("XDG_RUNTIME_DIR", running.runtimeDir.c_str(), 1);
            auto output = StartSpeakerOutput(*machine.block);
            if (output && CurrentSpeakerDevice(*output).server) {
                MeasureThrough(*link, *machine.block, *output, "a PulseAudio null sink");
            } else {
                std::printf("a PulseAudio null sink: the server was not reached\n");
            }
            output.reset();
            bench::StopSoundServer(running);
        }
    }
    DetachMachine();
    return 0;
}
