// Delay from a Tone call to its first audible sample leaving the speaker output
// (the sound device's own buffer comes on top). Uses the default sound device,
// or SDL's file-writing driver where there is none.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/machine/machine_link.h"
#include "console/presenter/speaker_output.h"

using namespace tarvelin;

int main() {
    if (!SpeakerOutputBuiltIn()) {
        std::puts("built without SDL2: no sound output to measure");
        return 0;
    }
    HostedMachine machine = CreateHostedMachine();
    std::unique_ptr<MachineLink> link = MakeHostedLink(*machine.block);
    AttachMachine(*link);
    const char* device = "the default sound device";
    auto output = StartSpeakerOutput(*machine.block);
    if (!output) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        device = "SDL's disk driver (no sound device here)";
        output = StartSpeakerOutput(*machine.block);
    }
    if (!output) {
        std::puts("no sound output could be opened");
        return 1;
    }

    std::vector<double> delays;
    for (int trial = 0; trial < 40; ++trial) {
        SleepSeconds(0.05 + 0.001 * (trial % 7));  // calls at moments unrelated to the output's blocks
        int64_t called = link->NowMicros();
        Tone(1000, 1);
        const Speaker& speaker = machine.block->speaker;
        int64_t start = speaker.queue[(speaker.queued.load() - 1) % kToneQueueSize].startMicros;
        while (LatestSpeakerOnset(*output).toneStartMicros != start) SleepSeconds(0.001);
        delays.push_back((LatestSpeakerOnset(*output).firstSampleMicros - called) / 1000.0);
    }
    std::sort(delays.begin(), delays.end());
    std::printf("Tone call to first audible sample, through %s, %zu tones:\n", device, delays.size());
    std::printf("  min %.1f ms, median %.1f ms, max %.1f ms; the device buffer adds about %.0f ms\n", delays.front(),
                delays[delays.size() / 2], delays.back(), 1000.0 * kSpeakerBlockSamples / kSpeakerSampleRate);
    output.reset();
    DetachMachine();
    return 0;
}
