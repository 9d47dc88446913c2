// What the speaker output plays, captured through SDL's file-writing audio
// driver on a hosted machine with the real clock: each tone's pitch and length,
// and silence for the inaudible frequencies.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/machine/machine_link.h"
#include "console/presenter/speaker_output.h"
#include "console/tune.h"

namespace tarvelin {
namespace {

struct Sounded {
    double startMicros;
    double lengthMicros;
    double frequency;
};

// Splits the capture into its sounding stretches (a square wave is never 0
// while it sounds) and measures each one's pitch from its sign changes.
std::vector<Sounded> Analyse(const std::vector<int16_t>& samples) {
    constexpr double kMicrosPerSample = 1e6 / kSpeakerSampleRate;
    std::vector<Sounded> found;
    size_t i = 0;
    while (i < samples.size()) {
        if (samples[i] == 0) {
            ++i;
            continue;
        }
        size_t begin = i;
        std::vector<size_t> flips;
        for (; i < samples.size() && samples[i] != 0; ++i) {
            if (i > begin && (samples[i] > 0) != (samples[i - 1] > 0)) flips.push_back(i);
        }
        double frequency = 0;
        if (flips.size() >= 3) {
            double periods = static_cast<double>(flips.size() - 1) / 2;
            frequency = periods * kSpeakerSampleRate / static_cast<double>(flips.back() - flips.front());
        }
        found.push_back({static_cast<double>(begin) * kMicrosPerSample,
                         static_cast<double>(i - begin) * kMicrosPerSample, frequency});
    }
    return found;
}

std::vector<int16_t> ReadSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    return samples;
}

int64_t TicksMicros(double ticks) { return std::llround(ticks * 1e6 / kTicksPerSecond); }

TEST(SoundCapture, TonesAndATunePlayAtTheirPitchForTheirLength) {
    if (!SpeakerOutputBuiltIn()) GTEST_SKIP() << "built without SDL2: the speaker is silent";
    std::string path = ::testing::TempDir() + "tarvelin-sound-XXXXXX";
    int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);

    HostedMachine machine = CreateHostedMachine();
    std::unique_ptr<MachineLink> link = MakeHostedLink(*machine.block);
    AttachMachine(*link);
    {
        auto output = StartSpeakerOutput(*machine.block);
        ASSERT_NE(output, nullptr) << "SDL's disk audio driver did not open";
        Tone(32767, 2);  // the output is under way before the first audible tone
        Tone(440, 4);
        Tone(32767, 2);
        Tone(1000, 3);
        Tone(32766, 2);
        Tone(2320, 2);
        Tone(32767, 2);
        PlayTune("T240 L8 O2 A > C MS E4");
        SleepSeconds(0.3);  // the output plays a little behind the clock
    }
    DetachMachine();
    munmap(machine.block, sizeof(MachineBlock));
    close(machine.fd);
    std::vector<Sounded> sounded = Analyse(ReadSamples(path));
    std::remove(path.c_str());

    struct Expected {
        double frequency;
        int64_t lengthMicros;
        int64_t fromPreviousStartMicros;
    };
    const Expected expected[] = {
        {440, TicksMicros(4), 0},
        {1000, TicksMicros(3), TicksMicros(6)},
        {2320, TicksMicros(2), TicksMicros(5)},
        {NoteFrequency(33), 109375, TicksMicros(4)},  // eighths at 240 sound for 7/8 of 125 ms
        {NoteFrequency(36), 109375, 125000},
        {NoteFrequency(40), 187500, 125000},  // a staccato quarter: 3/4 of 250 ms
    };
    ASSERT_EQ(sounded.size(), std::size(expected)) << "the silent frequencies are silent";
    for (size_t i = 0; i < sounded.size(); ++i) {
        SCOPED_TRACE("tone " + std::to_string(i + 1));
        EXPECT_NEAR(sounded[i].frequency, expected[i].frequency, expected[i].frequency * 0.01);
        EXPECT_NEAR(sounded[i].lengthMicros, expected[i].lengthMicros, 5000);
        if (i > 0) {
            EXPECT_NEAR(sounded[i].startMicros - sounded[i - 1].startMicros, expected[i].fromPreviousStartMicros, 5000);
        }
    }
}

}  // namespace
}  // namespace tarvelin
