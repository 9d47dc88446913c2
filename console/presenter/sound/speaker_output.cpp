// Plays the machine's speaker queue as a PC speaker sounds: a square wave at each
// tone's frequency for its length, silence for the inaudible frequencies. The
// sound follows the tones' start times on the machine clock, a little behind it
// so that each tone has been queued before its moment is played; the program is
// never held up by it. A keeper thread closes the device while nothing is to be
// heard and opens it again when an audible tone is queued.
#include "console/presenter/speaker_output.h"

#ifdef TARVELIN_HAVE_SDL2

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <thread>
#include <vector>

#include "console/machine/futex.h"

namespace tarvelin {
namespace {

constexpr double kLevel = 0.25 * 32767;  // a moderate level, not a full-scale square
constexpr double kRampSamples = kSpeakerSampleRate / 1000.0;  // edges ramped over 1 ms
// How far the sound runs behind the machine clock: two blocks, and room for a
// late callback.
constexpr double kLagMicros = 25000;
// The device's clock drifts against the machine's. The drift is smoothed over
// blocks and corrected slowly (a small share of it, at most 0.5% of a block), so
// that tone lengths stay true; a drift too large for that is cut at once.
constexpr double kDriftSmoothing = 0.1;
constexpr double kDriftFollow = 0.02;
constexpr double kMostCorrection = 0.005;
constexpr double kResyncMicros = 200000;
// A device opened for a tone already under way (opening takes 10 to 100 ms)
// starts that far back at most, so that the start of the tone is heard; the
// sound then runs late until its next silence, where it catches up. Late by
// less than `kCatchUpMicros`, the drift correction takes it back.
constexpr double kMostLateMicros = 150000;
constexpr double kCatchUpMicros = 20000;
// A device whose third block is asked for later than this after it opened
// starts too slowly for that (some sound servers take seconds): it stays open
// for the rest of the run, since closing it would cost the first tones of
// every burst.
constexpr int kStartBlocks = 3;
constexpr int64_t kSlowStartMicros = 150000;
constexpr int64_t kBlockMicros = 1000000LL * kSpeakerBlockSamples / kSpeakerSampleRate;

enum FirstOpening { kOpening, kOpened, kNotOpened };

struct Span {
    int64_t start;
    int64_t end;
    float frequency;
};

bool Audible(float frequency) {
    // Above half the sample rate a square would fold back into audible noise; a
    // PC speaker's tones up there are beyond hearing anyway.
    return frequency != 32766 && frequency != 32767 && frequency > 0 && frequency < kSpeakerSampleRate / 2;
}

int64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Audio back ends print their complaints about missing devices on stderr, which
// is the user's terminal while the presenter runs.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

struct SpeakerOutput {
    SpeakerOutput(MachineBlock& b, int64_t hold) : block(b), holdMicros(hold) {
        uint32_t queued = block.speaker.queued.load(std::memory_order_acquire);
        readIndex = queued > kToneQueueSize ? queued - kToneQueueSize : 0;  // a tone may still sound
        spans.reserve(2 * kToneQueueSize);
    }

    void TakeNewRecords();
    void Render(int16_t* samples, int count);
    double MachineMicros() const;
    bool AudibleSpanFrom(double micros) const;

    MachineBlock& block;
    const int64_t holdMicros;
    SDL_AudioDeviceID device = 0;  // 0 while closed
    std::thread keeper;
    std::atomic<int> firstOpening{kOpening};
    std::atomic<uint32_t> stopping{0};  // also the futex word the keeper's timed waits sleep on
    std::atomic<int64_t> lastAudibleMonotonic{0};  // when the device last played or held an audible tone
    std::atomic<int> opens{0};
    std::atomic<bool> open{false};
    std::atomic<bool> started{false};  // its first blocks have been asked for: how fast it starts is known
    std::atomic<bool> startsSlowly{false};
    int64_t openedMonotonic = 0;

    // The audio state: the device's thread has it while the device is open,
    // the keeper while it is closed.
    uint32_t readIndex = 0;
    std::vector<Span> spans;  // in order of start; those still to come or sounding
    bool anchored = false;
    bool justOpened = false;
    bool late = false;  // started back for a tone under way, and not caught up yet
    int blocksSinceOpened = 0;
    double playheadMicros = 0;  // machine time of the next sample
    double drift = 0;           // smoothed distance of the playhead behind where it should be
    double phase = 0;           // of the square wave, in periods
    double amplitude = 0;
    float frequency = 0;        // of the tone sounding or fading out
    int64_t onsetTracked = INT64_MIN;

    std::atomic<int64_t> onsetStart{-1};
    std::atomic<int64_t> onsetSample{-1};
};

void SpeakerOutput::TakeNewRecords() {
    const Speaker& speaker = block.speaker;
    uint32_t queued = speaker.queued.load(std::memory_order_acquire);
    if (queued - readIndex > kToneQueueSize) readIndex = queued - kToneQueueSize;
    for (; readIndex != queued; ++readIndex) {
        ToneRecord record = speaker.queue[readIndex % kToneQueueSize];
        if (record.kind == ToneKind::Stop) {
            // Silences what sounds and what was queued before it.
            for (Span& span : spans) span.end = std::min(span.end, record.startMicros);
            std::erase_if(spans, [](const Span& s) { return s.end <= s.start; });
        } else if (record.lengthMicros > 0) {
            spans.push_back({record.startMicros, record.startMicros + record.lengthMicros, record.frequency});
        }
    }
}

double SpeakerOutput::MachineMicros() const {
    const Clock& clock = block.clock;
    return static_cast<double>(MonotonicMicros() - clock.epochMonotonicMicros) * std::max<uint32_t>(clock.rate, 1);
}

// Whether an audible tone sounds at `micros` or later.
bool SpeakerOutput::AudibleSpanFrom(double micros) const {
    return std::any_of(spans.begin(), spans.end(),
                       [&](const Span& s) { return Audible(s.frequency) && static_cast<double>(s.end) > micros; });
}

void SpeakerOutput::Render(int16_t* samples, int count) {
    double rate = std::max<uint32_t>(block.clock.rate, 1);
    double now = MachineMicros();
    double perSample = 1e6 * rate / kSpeakerSampleRate;
    double due = now - kLagMicros * rate;
    double step = perSample;
    TakeNewRecords();
    if (anchored) {
        drift += kDriftSmoothing * ((due - playheadMicros) - drift);
        if (std::fabs(drift) > kResyncMicros * rate || drift < -kLagMicros * rate / 2) anchored = false;
    }
    const auto audibleBefore = [&](double moment) {
        return std::any_of(spans.begin(), spans.end(), [&](const Span& s) {
            return Audible(s.frequency) && static_cast<double>(s.start) < moment &&
                   static_cast<double>(s.end) > playheadMicros;
        });
    };
    if (!anchored) {
        playheadMicros = due;
        if (justOpened) {
            // Start with the tone that is under way, if it began not too long ago.
            const double earliest = due - kMostLateMicros * rate;
            auto begun = std::find_if(spans.begin(), spans.end(), [&](const Span& s) {
                return Audible(s.frequency) && static_cast<double>(s.end) > earliest;
            });
            if (begun != spans.end()) playheadMicros = std::clamp(static_cast<double>(begun->start), earliest, due);
        }
        justOpened = false;
        drift = 0;
        anchored = true;
        late = due - playheadMicros > kCatchUpMicros * rate;
    } else if (late && amplitude == 0 && !audibleBefore(due)) {
        playheadMicros = due;  // nothing to be heard on the way: catch up
        drift = 0;
        late = false;
    } else {
        double most = kMostCorrection * perSample * count;
        step += std::clamp(drift * kDriftFollow, -most, most) / count;
    }

    size_t first = 0;
    for (int i = 0; i < count; ++i) {
        double t = playheadMicros + step * i;
        while (first < spans.size() && static_cast<double>(spans[first].end) <= t) ++first;
        const Span* span = first < spans.size() && static_cast<double>(spans[first].start) <= t ? &spans[first] : nullptr;
        bool on = span != nullptr && Audible(span->frequency);
        if (on) {
            frequency = span->frequency;
            if (span->start != onsetTracked) {
                onsetTracked = span->start;
                onsetStart.store(span->start, std::memory_order_relaxed);
                onsetSample.store(static_cast<int64_t>(now + perSample * i), std::memory_order_relaxed);
            }
        }
        amplitude = on ? std::min(kLevel, amplitude + kLevel / kRampSamples)
                       : std::max(0.0, amplitude - kLevel / kRampSamples);
        if (amplitude == 0) {
            phase = 0;  // the next tone starts on a fresh period
            samples[i] = 0;
            continue;
        }
        samples[i] = static_cast<int16_t>(std::lround(phase < 0.5 ? amplitude : -amplitude));
        phase += static_cast<double>(frequency) / kSpeakerSampleRate;
        phase -= std::floor(phase);
    }
    playheadMicros += step * count;
    spans.erase(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(first));
    if (++blocksSinceOpened == kStartBlocks) {
        if (MonotonicMicros() - openedMonotonic > kSlowStartMicros) startsSlowly.store(true);
        started.store(true);
    }
    if (amplitude > 0 || AudibleSpanFrom(playheadMicros)) {
        lastAudibleMonotonic.store(MonotonicMicros(), std::memory_order_relaxed);
    }
}

namespace {

void Fill(void* userdata, Uint8* stream, int bytes) {
    static_cast<SpeakerOutput*>(userdata)->Render(reinterpret_cast<int16_t*>(stream), bytes / 2);
}

bool OpenDevice(SpeakerOutput& output) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kSpeakerSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kSpeakerBlockSamples;
    wanted.callback = Fill;
    wanted.userdata = &output;
    SDL_AudioSpec obtained{};
    output.anchored = false;
    output.justOpened = true;
    output.blocksSinceOpened = 0;
    output.started.store(false);
    output.openedMonotonic = MonotonicMicros();
    output.lastAudibleMonotonic.store(output.openedMonotonic);
    output.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts to the device's format
    if (output.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    output.opens.fetch_add(1);
    output.open.store(true);
    SDL_PauseAudioDevice(output.device, 0);
    return true;
}

// Closing joins the device's thread; quitting the subsystem ends the audio
// back end's own threads, which would wake the process too.
void CloseDevice(SpeakerOutput& output) {
    SDL_CloseAudioDevice(output.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    output.device = 0;
    output.open.store(false);
    output.amplitude = 0;
    output.phase = 0;
}

// With the device closed: takes what was queued, forgets what is past, and
// says whether something is there to be heard.
bool AudibleQueued(SpeakerOutput& output) {
    output.TakeNewRecords();
    const double rate = std::max<uint32_t>(output.block.clock.rate, 1);
    const double past = output.MachineMicros() - (kLagMicros + kMostLateMicros) * rate;
    std::erase_if(output.spans, [&](const Span& s) { return static_cast<double>(s.end) <= past; });
    return output.AudibleSpanFrom(past);
}

// The keeper thread makes every call to SDL, the first opening included.
void Keep(SpeakerOutput& output) {
    const bool opened = OpenDevice(output);
    output.firstOpening.store(opened ? kOpened : kNotOpened);
    output.firstOpening.notify_one();
    std::atomic<uint32_t>& listened = output.block.speaker.listened;
    while (opened && output.stopping.load() == 0) {
        if (output.device != 0) {
            const int64_t quiet = MonotonicMicros() - output.lastAudibleMonotonic.load();
            if (output.startsSlowly.load()) {
                FutexWait(output.stopping, 0, -1);
            } else if (quiet >= output.holdMicros && output.started.load()) {
                CloseDevice(output);
            } else {
                // Held long enough but not started yet: look again a block later.
                FutexWait(output.stopping, 0, std::max(output.holdMicros - quiet, kBlockMicros));
            }
            continue;
        }
        listened.store(1);
        if (output.stopping.load() != 0) break;
        if (!AudibleQueued(output)) {
            SleepWhileRaised(listened);
            continue;
        }
        listened.store(0);
        // A device that cannot be opened again (it went away) misses this
        // burst of tones; the next tone tries again.
        if (!OpenDevice(output)) output.spans.clear();
    }
    listened.store(0);
    if (output.device != 0) CloseDevice(output);
    SDL_TLSCleanup();  // SDL keeps per-thread data for threads it did not make
}

void Close(SpeakerOutput* output) {
    output->stopping.store(1);
    FutexWakeAll(output->stopping);
    WakeIfRaised(output->block.speaker.listened);
    output->keeper.join();
    delete output;
}

}  // namespace

std::unique_ptr<SpeakerOutput, void (*)(SpeakerOutput*)> StartSpeakerOutput(MachineBlock& block, int64_t holdMicros) {
    // The presenter handles its signals itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tarvelin");
    auto output = std::make_unique<SpeakerOutput>(block, holdMicros);
    output->keeper = std::thread(Keep, std::ref(*output));
    pthread_setname_np(output->keeper.native_handle(), "tarvelin-sound");
    output->firstOpening.wait(kOpening);
    if (output->firstOpening.load() == kNotOpened) {
        output->keeper.join();
        return {nullptr, Close};
    }
    return {output.release(), Close};
}

bool SpeakerOutputBuiltIn() { return true; }

SpeakerOnset LatestSpeakerOnset(const SpeakerOutput& output) {
    return {output.onsetStart.load(std::memory_order_relaxed), output.onsetSample.load(std::memory_order_relaxed)};
}

SpeakerDeviceState CurrentSpeakerDevice(const SpeakerOutput& output) {
    return {output.opens.load(), output.open.load(), output.startsSlowly.load()};
}

}  // namespace tarvelin

#else  // built without SDL2: a silent speaker, with the same timing

namespace tarvelin {

struct SpeakerOutput {};

std::unique_ptr<SpeakerOutput, void (*)(SpeakerOutput*)> StartSpeakerOutput(MachineBlock&, int64_t) {
    return {nullptr, [](SpeakerOutput* output) { delete output; }};
}

bool SpeakerOutputBuiltIn() { return false; }

SpeakerOnset LatestSpeakerOnset(const SpeakerOutput&) { return {}; }

SpeakerDeviceState CurrentSpeakerDevice(const SpeakerOutput&) { return {}; }

}  // namespace tarvelin

#endif
