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

    // Milliseconds from the call to the tone's first sample, `trials` times,
    // each call `pauseSeconds` (and a little) after the previous tone.
    const auto measure = [&](int trials, double pauseSeconds) {
        std::vector<double> delays;
        int unheard = 0;
        for (int trial = 0; trial < trials; ++trial) {
            SleepSeconds(pauseSeconds + 0.001 * (trial % 7));  // calls at moments unrelated to the output's blocks
            int64_t called = link->NowMicros();
            Tone(1000, 1);
            const Speaker& speaker = machine.block->speaker;
            int64_t start = speaker.queue[(speaker.queued.load() - 1) % kToneQueueSize].startMicros;
            // A device that stalls may skip the tone altogether.
            while (LatestSpeakerOnset(*output).toneStartMicros != start && link->NowMicros() - called < 1000000) {
                SleepSeconds(0.001);
            }
            if (LatestSpeakerOnset(*output).toneStartMicros != start) {
                ++unheard;
                continue;
            }
            delays.push_back((LatestSpeakerOnset(*output).firstSampleMicros - called) / 1000.0);
        }
        std::sort(delays.begin(), delays.end());
        if (!delays.empty()) {
            std::printf("  min %.1f ms, median %.1f ms, max %.1f ms over %zu tones", delays.front(),
                        delays[delays.size() / 2], delays.back(), delays.size());
        }
        std::printf("%s%d not heard within 1 s\n", delays.empty() ? "  " : "; ", unheard);
    };
    std::printf("Tone call to first audible sample, through %s (the device buffer adds about %.0f ms):\n", device,
                1000.0 * kSpeakerBlockSamples / kSpeakerSampleRate);
    std::printf(" with the device open:\n");
    measure(40, 0.05);
    const int opensBefore = CurrentSpeakerDevice(*output).opens;
    std::printf(" the first tone after the quiet device closed (each opens it again):\n");
    measure(5, kSpeakerHoldMicros / 1e6 + 0.2);
    if (CurrentSpeakerDevice(*output).keptOpen) {
        std::printf("  (the device started too slowly to be closed: it stayed open)\n");
    } else {
        std::printf("  the device opened %d times for them\n", CurrentSpeakerDevice(*output).opens - opensBefore);
    }
    output.reset();
    DetachMachine();
    return 0;
}
