// SPDX-License-Identifier: GPL-3.0-or-later
// What the speaker output plays, captured through SDL's file-writing audio
// driver on a hosted machine with the real clock: each tone's pitch and length,
// and silence for the inaudible frequencies; and through a private sound
// server, whose null sink's monitor is recorded: the stream corked while quiet
// and each tone whole, the first one after a quiet spell too.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/sound_server.h"
#include "console/console.h"
#include "console/machine/futex.h"
#include "console/machine/machine_link.h"
#include "console/presenter/speaker_output.h"
#include "console/presenter/speech_output.h"
#include "tests/console/presenter/speaker_observation.h"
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

// A hosted machine with the real clock whose sound goes through SDL's
// file-writing driver into a scratch file (written anew at each opening).
class SoundCapture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SdlSpeakerFound()) GTEST_SKIP() << "SDL2 not found: nothing to capture through";
        path_ = ::testing::TempDir() + "tarvelin-sound-XXXXXX";
        int fd = mkstemp(path_.data());
        ASSERT_GE(fd, 0);
        close(fd);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        machine_ = CreateHostedMachine();
        link_ = MakeHostedLink(*machine_.block);
        AttachMachine(*link_);
    }
    void TearDown() override {
        if (!link_) return;
        DetachMachine();
        munmap(machine_.block, sizeof(MachineBlock));
        close(machine_.fd);
        std::remove(path_.c_str());
    }
    std::vector<Sounded> Captured() const { return Analyse(ReadSamples(path_)); }

    HostedMachine machine_{};
    std::unique_ptr<MachineLink> link_;
    std::string path_;
};

// Polls `done` on the machine clock for up to `seconds`.
template <class Condition>
bool Eventually(Condition done, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.01) {
        if (done()) return true;
        SleepSeconds(0.01);
    }
    return done();
}

TEST_F(SoundCapture, TonesAndATunePlayAtTheirPitchForTheirLength) {
    {
        auto output = StartSpeakerOutput(*machine_.block);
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
    std::vector<Sounded> sounded = Captured();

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

TEST_F(SoundCapture, AQuietDeviceClosesAndOpensAgainForTheNextAudibleToneFromItsStart) {
    constexpr int64_t kHold = 100000;
    auto output = StartSpeakerOutput(*machine_.block, kHold);
    ASSERT_NE(output, nullptr) << "SDL's disk audio driver did not open";
    ASSERT_TRUE(Eventually([&] { return !CurrentSpeakerDevice(*output).open; }, 1.0)) << "closed when quiet";

    Tone(32767, 2);
    SleepSeconds(0.05);
    EXPECT_FALSE(CurrentSpeakerDevice(*output).open) << "an inaudible tone needs no device";

    Speaker& speaker = machine_.block->speaker;
    Tone(440, 2);
    const int64_t toneStart = speaker.queue[(speaker.queued.load() - 1) % kToneQueueSize].startMicros;
    EXPECT_TRUE(Eventually([&] { return LatestSpeakerOnset(*output).toneStartMicros == toneStart; }, 1.0))
        << "the tone is heard";
    EXPECT_EQ(CurrentSpeakerDevice(*output).opens, 2);
    ASSERT_TRUE(Eventually([&] { return !CurrentSpeakerDevice(*output).open; }, 1.0)) << "closed again after it";

    // A device slow to open: the output learns of a tone 80 ms after it began,
    // and of the next one, due 400 ms after the first. (The program's side of
    // the queue, written by hand to set those moments.)
    const uint32_t n = speaker.queued.load();
    const int64_t lateStart = link_->NowMicros() - 80000;
    speaker.queue[n % kToneQueueSize] = ToneRecord{lateStart, 200000, 1000, ToneKind::Sound, {}};
    speaker.queue[(n + 1) % kToneQueueSize] = ToneRecord{lateStart + 400000, 100000, 500, ToneKind::Sound, {}};
    speaker.queued.store(n + 2);
    WakeIfRaised(speaker.listened);
    SleepSeconds(0.6);
    EXPECT_EQ(CurrentSpeakerDevice(*output).opens, 3);
    output.reset();

    std::vector<Sounded> sounded = Captured();  // the third opening's sound
    ASSERT_EQ(sounded.size(), 2u);
    EXPECT_NEAR(sounded[0].frequency, 1000, 10);
    EXPECT_NEAR(sounded[0].lengthMicros, 200000, 5000) << "the late tone is heard from its start";
    EXPECT_NEAR(sounded[1].lengthMicros, 100000, 5000);
    // Caught up in the silence between, by the 80 ms less the short lag the
    // sound always has: the second tone comes sooner after the first.
    const double apart = sounded[1].startMicros - sounded[0].startMicros;
    EXPECT_GT(apart, 320000 - 5000);
    EXPECT_LT(apart, 370000) << "the sound caught up with the clock in the silence between";
}

// Another source's samples (speech) start a closed device, play whole at
// once, and keep it open while they last; what does not fit is handed back.
TEST_F(SoundCapture, SamplesPlayedBesideTheSpeakerStartItAndSoundWhole) {
    auto output = StartSpeakerOutput(*machine_.block, 100000);
    ASSERT_NE(output, nullptr) << "SDL's disk audio driver did not open";
    ASSERT_TRUE(Eventually([&] { return !CurrentSpeakerDevice(*output).open; }, 1.0)) << "closed when quiet";

    std::vector<int16_t> voice(kSpeakerSampleRate / 4);  // 250 ms at 300 Hz
    for (size_t i = 0; i < voice.size(); ++i) voice[i] = (i / (kSpeakerSampleRate / 600)) % 2 == 0 ? 4000 : -4000;
    EXPECT_EQ(PlayBesideSpeaker(*output, voice.data(), voice.size()), voice.size());
    EXPECT_TRUE(Eventually([&] { return CurrentSpeakerDevice(*output).opens == 2; }, 1.0)) << "started for them";
    std::vector<int16_t> tooLong(2 * kSpeakerSampleRate, 1);
    EXPECT_LT(PlayBesideSpeaker(*output, tooLong.data(), tooLong.size()), tooLong.size() - voice.size());
    SleepSeconds(0.3);
    output.reset();

    std::vector<Sounded> sounded = Captured();
    ASSERT_GE(sounded.size(), 1u);
    EXPECT_NEAR(sounded[0].frequency, 300, 3);
    EXPECT_GE(sounded[0].lengthMicros, 250000 - 1000) << "played whole, and then what followed it";
}

// Where the capture has sound, from `from` on: its first and last sample.
struct Span {
    size_t first = 0;
    size_t last = 0;
};
Span SoundingSpan(const std::vector<int16_t>& samples, size_t from) {
    Span span;
    for (size_t i = from; i < samples.size(); ++i) {
        if (samples[i] == 0) continue;
        if (span.first == 0) span.first = i;
        span.last = i;
    }
    return span;
}

double MicrosOf(size_t samples) { return static_cast<double>(samples) * 1e6 / kSpeakerSampleRate; }

// Speech asked while a tone sounds comes after it, whole, through the same
// device; a newer request (an empty one: S, a new question) cuts it short.
TEST_F(SoundCapture, SpeechFollowsTheQueuedTonesWholeAndStopsWhenCut) {
    if (!SpeechEngineFound()) GTEST_SKIP() << "libespeak-ng1 is not installed";
    const std::string word = "[[@'beIt]]";
    const double wordMicros = MicrosOf(SynthesiseSpeech(word).size());
    ASSERT_GT(wordMicros, 200000) << "a word takes a while to say";
    {
        auto output = StartSpeakerOutput(*machine_.block, 400000);
        ASSERT_NE(output, nullptr) << "SDL's disk audio driver did not open";
        auto speech = StartSpeechOutput(*machine_.block, output.get());
        ASSERT_NE(speech, nullptr);
        EXPECT_FALSE(SpeechMissing());
        Tone(32767, 1);
        Tone(440, 6);  // a third of a second
        Speak(word);
        EXPECT_TRUE(Eventually([] { return !Speaking(); }, 3.0)) << "said and done";
        speech.reset();
    }
    const std::vector<int16_t> samples = ReadSamples(path_);
    const std::vector<Sounded> sounded = Analyse(samples);
    ASSERT_FALSE(sounded.empty());
    EXPECT_NEAR(sounded[0].frequency, 440, 5) << "the tone first";
    EXPECT_NEAR(sounded[0].lengthMicros, TicksMicros(6), 5000) << "and nothing over it";
    const auto toneEnd =
        static_cast<size_t>((sounded[0].startMicros + sounded[0].lengthMicros) * kSpeakerSampleRate / 1e6);
    const Span said = SoundingSpan(samples, toneEnd);
    ASSERT_GT(said.last, said.first) << "the word is heard after the tone";
    EXPECT_NEAR(MicrosOf(said.last - said.first), wordMicros, 0.2 * wordMicros) << "whole";

    // Cut: a long reading stopped after a quarter of a second.
    const std::string reading = "one: convincing. two: careless. three: a deviation from the rule.";
    const double readingMicros = MicrosOf(SynthesiseSpeech(reading).size());
    {
        auto output = StartSpeakerOutput(*machine_.block, 400000);
        ASSERT_NE(output, nullptr);
        auto speech = StartSpeechOutput(*machine_.block, output.get());
        Tone(32767, 1);
        Speak(reading);
        SleepSeconds(0.25);
        StopSpeaking();
        EXPECT_TRUE(Eventually([] { return !Speaking(); }, 1.0));
        SleepSeconds(0.3);
        speech.reset();
    }
    const std::vector<int16_t> cut = ReadSamples(path_);
    const Span heard = SoundingSpan(cut, 0);
    EXPECT_LT(MicrosOf(heard.last - heard.first), 0.25e6 + 300000) << "stopped within a fifth of a second or so";
    EXPECT_GT(readingMicros, 2e6) << "the whole reading would have taken seconds";
}

TEST_F(SoundCapture, ADeviceSlowToStartStaysOpen) {
    setenv("SDL_DISKAUDIODELAY", "200", 1);  // milliseconds a block: the third comes after 0.4 s
    auto output = StartSpeakerOutput(*machine_.block, 100000);
    unsetenv("SDL_DISKAUDIODELAY");
    ASSERT_NE(output, nullptr) << "SDL's disk audio driver did not open";
    ASSERT_TRUE(Eventually([&] { return CurrentSpeakerDevice(*output).keptOpen; }, 1.5));
    SleepSeconds(0.3);
    EXPECT_TRUE(CurrentSpeakerDevice(*output).open) << "quiet for longer than its hold, and open";
    EXPECT_EQ(CurrentSpeakerDevice(*output).opens, 1);
}

// A hosted machine whose sound goes to a private sound server, with its null
// sink's monitor recorded into a scratch file while the test runs.
class ServerSound : public ::testing::TestWithParam<bench::ServerKind> {
protected:
    void SetUp() override {
        if (!ServerSpeakerFound()) GTEST_SKIP() << "libpulse not found";
        if (!bench::Installed("parec")) GTEST_SKIP() << "parec is not installed";
        server_ = bench::StartSoundServer(GetParam());
        if (server_.group == 0) GTEST_SKIP() << server_.why;
        path_ = server_.runtimeDir + "/monitor.raw";
        recorder_ = fork();
        if (recorder_ == 0) {
            setenv("XDG_RUNTIME_DIR", server_.runtimeDir.c_str(), 1);
            execlp("parec", "parec", "--device=quiet.monitor", "--raw", "--format=s16le", "--rate=48000",
                   "--channels=1", "--latency-msec=5", ("--file-format=raw"), path_.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        usleep(300000);  // recording
        savedRuntimeDir_ = std::getenv("XDG_RUNTIME_DIR") != nullptr ? std::getenv("XDG_RUNTIME_DIR") : "";
        setenv("XDG_RUNTIME_DIR", server_.runtimeDir.c_str(), 1);
        unsetenv("SDL_AUDIODRIVER");
        machine_ = CreateHostedMachine();
        link_ = MakeHostedLink(*machine_.block);
        AttachMachine(*link_);
    }
    void TearDown() override {
        if (link_) {
            DetachMachine();
            munmap(machine_.block, sizeof(MachineBlock));
            close(machine_.fd);
        }
        StopRecording();
        if (server_.group != 0) bench::StopSoundServer(server_);
        if (!savedRuntimeDir_.empty()) setenv("XDG_RUNTIME_DIR", savedRuntimeDir_.c_str(), 1);
    }
    void StopRecording() {
        if (recorder_ <= 0) return;
        usleep(300000);  // the last block reaches the monitor
        kill(recorder_, SIGINT);
        int status = 0;
        waitpid(recorder_, &status, 0);
        recorder_ = 0;
    }
    std::vector<Sounded> Recorded() {
        StopRecording();
        return Analyse(ReadSamples(path_));
    }

    bench::SoundServer server_;
    pid_t recorder_ = 0;
    std::string path_;
    std::string savedRuntimeDir_;
    HostedMachine machine_{};
    std::unique_ptr<MachineLink> link_;
};

// Corked after a short quiet spell and let go after a long one (made again for
// the next tone): every tone is heard whole all the same.
TEST_P(ServerSound, TheStreamIsCorkedWhileQuietLetGoAfterALongerSpellAndEveryToneIsHeardWhole) {
    // Held longer than a server takes to play what it holds; let go after 1 s.
    auto output = StartSpeakerOutput(*machine_.block, 400000, 1000000);
    ASSERT_NE(output, nullptr) << "the server was not reached";
    EXPECT_TRUE(CurrentSpeakerDevice(*output).server);
    EXPECT_FALSE(CurrentSpeakerDevice(*output).open) << "corked until a tone is to be heard";
    struct Burst {
        double frequency;
        double ticks;
        double quietSecondsBefore;  // 1.5 s: the stream let go, and the null sink suspended meanwhile
    };
    const Burst bursts[] = {{440, 4, 0}, {1000, 3, 0.3}, {2000, 2, 1.5}};
    Speaker& speaker = machine_.block->speaker;
    for (const Burst& burst : bursts) {
        if (burst.quietSecondsBefore > 0) SleepSeconds(burst.quietSecondsBefore);
        Tone(burst.frequency, burst.ticks);
        const int64_t start = speaker.queue[(speaker.queued.load() - 1) % kToneQueueSize].startMicros;
        EXPECT_TRUE(Eventually([&] { return LatestSpeakerOnset(*output).toneStartMicros == start; }, 1.0));
        EXPECT_TRUE(Eventually([&] { return !CurrentSpeakerDevice(*output).open; }, 1.0)) << "corked again";
    }
    EXPECT_EQ(CurrentSpeakerDevice(*output).opens, static_cast<int>(std::size(bursts)));
    EXPECT_EQ(CurrentSpeakerDevice(*output).streamsLetGo, 1);
    output.reset();

    const std::vector<Sounded> heard = Recorded();
    ASSERT_EQ(heard.size(), std::size(bursts));
    for (size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE("tone " + std::to_string(i + 1));
        EXPECT_NEAR(heard[i].frequency, bursts[i].frequency, bursts[i].frequency * 0.01);
        EXPECT_NEAR(heard[i].lengthMicros, TicksMicros(bursts[i].ticks), 5000) << "heard whole";
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerSound,
                         ::testing::Values(bench::ServerKind::PulseAudio, bench::ServerKind::PipeWire),
                         [](const auto& server) {
                             return server.param == bench::ServerKind::PulseAudio ? "PulseAudio" : "PipeWire";
                         });

// A countdown's ticks, two short tones back to back each second, go to
// PipeWire as clicks, a longer tone before them too: the stream plays on
// between them, each burst is heard whole and a second after the last; a
// longer tone after them still sounds whole, through the steady stream.
// (PulseAudio plays them through the steady stream, as any tone.)
class ServerClicks : public ServerSound {
protected:
    // A tick's two tones, queued back to back at once, as the countdown
    // queues them: a test thread taken off its core between two calls on a
    // loaded machine would split the tick itself. Returns its start.
    int64_t QueueTick() {
        Speaker& speaker = machine_.block->speaker;
        const int64_t start = link_->NowMicros();
        const int64_t first = TicksMicros(kTickTones[0]);
        const int64_t second = TicksMicros(kTickTones[1]);
        const uint32_t n = speaker.queued.load();
        speaker.queue[n % kToneQueueSize] = ToneRecord{start, first, 1000, ToneKind::Sound, {}};
        speaker.queue[(n + 1) % kToneQueueSize] = ToneRecord{start + first, second, 2000, ToneKind::Sound, {}};
        speaker.endMicros = start + first + second;
        speaker.queued.store(n + 2);
        WakeIfRaised(speaker.listened);
        return start;
    }
    static constexpr double kTickTones[] = {0.01, 0.025};  // a countdown's, in ticks: under 2 ms together
};

TEST_P(ServerClicks, TickClicksAreHeardWholeASecondApartAndALongerToneAfterThem) {
    auto output = StartSpeakerOutput(*machine_.block);
    ASSERT_NE(output, nullptr) << "the server was not reached";
    constexpr int kTicks = 4;
    Tone(440, 4);  // a longer sound first (a word read out, say): the ticks still go as clicks
    SleepSeconds(0.5);
    const int64_t first = link_->NowMicros();
    std::vector<int64_t> queuedAt;
    for (int tick = 0; tick < kTicks; ++tick) {
        const int64_t wait = first + tick * 1000000LL - link_->NowMicros();
        if (wait > 0) SleepSeconds(static_cast<double>(wait) / 1e6);
        queuedAt.push_back(QueueTick());
    }
    EXPECT_EQ(CurrentSpeakerDevice(*output).opens, 2) << "played on between the ticks";
    SleepSeconds(0.1);
    Tone(440, 4);
    SleepSeconds(0.5);
    output.reset();

    std::vector<Sounded> heard = Recorded();
    ASSERT_EQ(heard.size(), static_cast<size_t>(kTicks + 2));
    EXPECT_NEAR(heard[0].lengthMicros, TicksMicros(4), 5000);
    heard.erase(heard.begin());
    std::vector<double> heardAfterQueued;
    for (int tick = 0; tick < kTicks; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick + 1));
        // Both tones and the fading edge of the second.
        EXPECT_NEAR(heard[tick].lengthMicros, TicksMicros(kTickTones[0] + kTickTones[1]) + 1000, 500) << "heard whole";
        // Against the moment it was queued for: a loaded machine wakes the test late.
        heardAfterQueued.push_back(heard[tick].startMicros - static_cast<double>(queuedAt[tick] - queuedAt[0]));
    }
    // Paced within 1 % of a second, all ticks but one. That one may be the
    // first, which waits for the click stream to be made: a round trip that a
    // loaded server takes tens of milliseconds for (seen up to 100 ms with
    // busy loops on its cores), or one whose write a loaded server handles late.
    std::sort(heardAfterQueued.begin(), heardAfterQueued.end());
    EXPECT_LT(std::min(heardAfterQueued[kTicks - 2] - heardAfterQueued[0],
                       heardAfterQueued[kTicks - 1] - heardAfterQueued[1]),
              1e4)
        << "paced";
    EXPECT_LT(heardAfterQueued[kTicks - 1] - heardAfterQueued[0], 1.5e5) << "none far off";
    EXPECT_NEAR(heard[kTicks].frequency, 440, 5);
    EXPECT_NEAR(heard[kTicks].lengthMicros, TicksMicros(4), 5000) << "the longer tone whole";
}

// Speech after clicks leaves the click stream for the steady one: the word
// is heard whole after the tick.
TEST_P(ServerClicks, SpeechAfterATickIsHeardWhole) {
    if (!SpeechEngineFound()) GTEST_SKIP() << "libespeak-ng1 is not installed";
    const std::string word = "[[@'beIt]]";
    const double wordMicros = MicrosOf(SynthesiseSpeech(word).size());
    auto output = StartSpeakerOutput(*machine_.block);
    ASSERT_NE(output, nullptr) << "the server was not reached";
    auto speech = StartSpeechOutput(*machine_.block, output.get());
    ASSERT_NE(speech, nullptr);
    QueueTick();
    SleepSeconds(0.3);
    Speak(word);
    EXPECT_TRUE(Eventually([] { return !Speaking(); }, 3.0)) << "said and done";
    SleepSeconds(0.3);  // handed over: the server plays the rest
    speech.reset();
    output.reset();

    StopRecording();
    const std::vector<int16_t> samples = ReadSamples(path_);
    const std::vector<Sounded> heard = Analyse(samples);
    ASSERT_FALSE(heard.empty());
    EXPECT_LT(heard[0].lengthMicros, 5000) << "the tick first";
    // Rounded: cut down, the tick's own last sample would count as the word's first.
    const auto tickEnd =
        static_cast<size_t>(std::lround((heard[0].startMicros + heard[0].lengthMicros) * kSpeakerSampleRate / 1e6));
    const Span said = SoundingSpan(samples, tickEnd);
    ASSERT_GT(said.last, said.first) << "the word is heard after the tick";
    EXPECT_NEAR(MicrosOf(said.last - said.first), wordMicros, 0.2 * wordMicros) << "whole";
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerClicks, ::testing::Values(bench::ServerKind::PipeWire),
                         [](const auto&) { return "PipeWire"; });

}  // namespace
}  // namespace tarvelin
