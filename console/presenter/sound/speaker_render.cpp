// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the machine's speaker queue as a PC speaker sounds: a square wave at
// each tone's frequency for its length, silence for the inaudible frequencies.
// The sound follows the tones' start times on the machine clock, a little
// behind it so that each tone has been queued before its moment is rendered;
// the program is never held up by it.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "sound/speaker_state.h"

namespace tarvelin {
namespace {

constexpr double kLevel = 0.25 * 32767;                       // a moderate level, not a full-scale square
constexpr double kRampSamples = kSpeakerSampleRate / 1000.0;  // edges ramped over 1 ms
// The sound's clock drifts against the machine's. The drift is smoothed over
// blocks and corrected slowly (a small share of it, at most 0.5% of a block), so
// that tone lengths stay true; a drift too large for that is cut at once.
constexpr double kDriftSmoothing = 0.1;
constexpr double kDriftFollow = 0.02;
constexpr double kMostCorrection = 0.005;
constexpr double kResyncMicros = 200000;
// Sound started for a tone already under way (an SDL device takes 10 to 100 ms
// to open) starts that far back at most, so that the start of the tone is
// heard; the sound then runs late until its next silence, where it catches up.
// Late by less than `kCatchUpMicros`, the drift correction takes it back.
constexpr double kMostLateMicros = 150000;
constexpr double kCatchUpMicros = 20000;
// The longest tone a sound server's click stream plays (a countdown's ticks,
// a key's click): anything longer goes through the steady stream.
constexpr double kLongestClickMicros = 20000;
// Tones queued back to back (a countdown tick's two) make one burst: while the
// last one ends this soon, the next may follow it. A program held up between
// the two (a loaded machine takes it off its core for a few ms) still joins the
// next to that end within the queue's join slack: the burst waits that long,
// and a little longer for the record to be stored.
constexpr double kLongestGatherMicros = 1000;
constexpr double kJoinStoredMicros = 1000;

bool Audible(float frequency) {
    // Above half the sample rate a square would fold back into audible noise; a
    // PC speaker's tones up there are beyond hearing anyway.
    return AudibleFrequency(frequency) && frequency < kSpeakerSampleRate / 2;
}

}  // namespace

int64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

SpeakerOutput::SpeakerOutput(MachineBlock& b, int64_t hold) : block(b), holdMicros(hold) {
    uint32_t queued = block.speaker.queued.load(std::memory_order_acquire);
    readIndex = queued > kToneQueueSize ? queued - kToneQueueSize : 0;  // a tone may still sound
    spans.reserve(2 * kToneQueueSize);
}

void SpeakerOutput::TakeNewRecords() {
    const Speaker& speaker = block.speaker;
    // Sequentially consistent, as the program's store and the keeper's raised
    // flag: the keeper that raised `listened` either sees a new record here or
    // is woken for it.
    uint32_t queued = speaker.queued.load(std::memory_order_seq_cst);
    if (queued - readIndex > kToneQueueSize) readIndex = queued - kToneQueueSize;
    for (; readIndex != queued; ++readIndex) {
        ToneRecord record = speaker.queue[readIndex % kToneQueueSize];
        if (record.kind == ToneKind::Stop) {
            // Silences what sounds and what was queued before it.
            for (SpeakerSpan& span : spans) span.end = std::min(span.end, record.startMicros);
            std::erase_if(spans, [](const SpeakerSpan& s) { return s.end <= s.start; });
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
    return std::any_of(spans.begin(), spans.end(), [&](const SpeakerSpan& s) {
        return Audible(s.frequency) && static_cast<double>(s.end) > micros;
    });
}

bool SpeakerOutput::AudibleQueued() {
    TakeNewRecords();
    if (besideWritten.load(std::memory_order_seq_cst) != besideRead.load(std::memory_order_relaxed)) return true;
    const double rate = std::max<uint32_t>(block.clock.rate, 1);
    const double past = MachineMicros() - (lagMicros + kMostLateMicros) * rate;
    std::erase_if(spans, [&](const SpeakerSpan& s) { return static_cast<double>(s.end) <= past; });
    return AudibleSpanFrom(past);
}

void SpeakerOutput::PrepareStart() {
    anchored = false;
    justOpened = true;
    amplitude = 0;
    phase = 0;
    lastAudibleMonotonic.store(MonotonicMicros());
}

bool SpeakerOutput::MixBeside(int16_t* samples, int count) {
    const uint32_t written = besideWritten.load(std::memory_order_acquire);
    uint32_t read = besideRead.load(std::memory_order_relaxed);
    if (read == written) return false;
    for (int i = 0; i < count && read != written; ++i, ++read) {
        const int sum = samples[i] + beside[read % kBesideSamples];
        samples[i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
    }
    besideRead.store(read, std::memory_order_release);
    return true;
}

bool SpeakerOutput::OnlyClicksQueued() const {
    if (besideWritten.load(std::memory_order_seq_cst) != besideRead.load(std::memory_order_relaxed)) return false;
    return std::all_of(spans.begin(), spans.end(), [](const SpeakerSpan& s) {
        return !Audible(s.frequency) || static_cast<double>(s.end - s.start) <= kLongestClickMicros;
    });
}

int64_t SpeakerOutput::FollowingToneWindowMicros() const {
    const double rate = std::max<uint32_t>(block.clock.rate, 1);
    double end = -1;
    for (const SpeakerSpan& span : spans) {
        if (Audible(span.frequency)) end = std::max(end, static_cast<double>(span.end));
    }
    const double left = (end - MachineMicros()) / rate;
    if (left > kLongestGatherMicros) return 0;
    const double following = static_cast<double>(kToneJoinSlackMicros) / rate + kJoinStoredMicros;
    return std::max<int64_t>(0, static_cast<int64_t>(left + following));
}

void SpeakerOutput::RenderClicks(int16_t* samples, int count, double aheadMicros) {
    const double rate = std::max<uint32_t>(block.clock.rate, 1);
    const double now = MachineMicros();
    double from = now;
    double lastEnd = -1;
    for (const SpeakerSpan& span : spans) {
        if (!Audible(span.frequency)) continue;
        from = std::min(from, static_cast<double>(span.start));
        lastEnd = std::max(lastEnd, static_cast<double>(span.end));
    }
    // From the first tone's start: the sound runs no later behind than that.
    playheadMicros = std::max(from, now - kMostLateMicros * rate);
    const double start = playheadMicros;
    anchored = false;  // the steady stream finds its own place
    amplitude = 0;
    phase = 0;
    RenderSamples(samples, count, 1e6 * rate / kSpeakerSampleRate, now, aheadMicros);
    if (lastEnd > start) {
        const double heardIn = aheadMicros + (lastEnd - start) / rate;
        lastAudibleMonotonic.store(MonotonicMicros() + static_cast<int64_t>(heardIn), std::memory_order_relaxed);
    }
}

void SpeakerOutput::RenderSamples(int16_t* samples, int count, double step, double now, double aheadMicros) {
    const double rate = std::max<uint32_t>(block.clock.rate, 1);
    const double perSample = 1e6 * rate / kSpeakerSampleRate;
    size_t first = 0;
    for (int i = 0; i < count; ++i) {
        double t = playheadMicros + step * i;
        while (first < spans.size() && static_cast<double>(spans[first].end) <= t) ++first;
        const SpeakerSpan* span = first < spans.size() && static_cast<double>(spans[first].start) <= t ? &spans[first]
                                                                                                       : nullptr;
        bool on = span != nullptr && Audible(span->frequency);
        if (on) {
            frequency = span->frequency;
            if (span->start != onsetTracked) {
                onsetTracked = span->start;
                onsetStart.store(span->start, std::memory_order_relaxed);
                onsetSample.store(static_cast<int64_t>(now + (aheadMicros * rate) + perSample * i),
                                  std::memory_order_relaxed);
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
    // A tone that ended with the block is over too: sound started again must
    // not take it for one under way.
    std::erase_if(spans, [&](const SpeakerSpan& s) { return static_cast<double>(s.end) <= playheadMicros; });
}

void SpeakerOutput::Render(int16_t* samples, int count, double aheadMicros) {
    double rate = std::max<uint32_t>(block.clock.rate, 1);
    double now = MachineMicros();
    double perSample = 1e6 * rate / kSpeakerSampleRate;
    double due = now - (lagMicros - aheadMicros) * rate;
    double step = perSample;
    TakeNewRecords();
    if (anchored) {
        drift += kDriftSmoothing * ((due - playheadMicros) - drift);
        if (std::fabs(drift) > kResyncMicros * rate || drift < -lagMicros * rate / 2) anchored = false;
    }
    const auto audibleBefore = [&](double moment) {
        return std::any_of(spans.begin(), spans.end(), [&](const SpeakerSpan& s) {
            return Audible(s.frequency) &&
                   static_cast<double>(s.start)<moment&& static_cast<double>(s.end)> playheadMicros;
        });
    };
    if (!anchored) {
        playheadMicros = due;
        if (justOpened) {
            // Start with the tone that is under way, if it began not too long ago.
            const double earliest = due - kMostLateMicros * rate;
            auto begun = std::find_if(spans.begin(), spans.end(), [&](const SpeakerSpan& s) {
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

    RenderSamples(samples, count, step, now, aheadMicros);
    const bool mixed = MixBeside(samples, count);
    if (mixed && besideIdle) {
        besideOnsetSample.store(static_cast<int64_t>(now + aheadMicros * rate), std::memory_order_relaxed);
    }
    besideIdle = !mixed;
    if (mixed || amplitude > 0 || AudibleSpanFrom(playheadMicros)) {
        // Heard once what is queued before it and the block itself have played.
        const double heardEnd = aheadMicros + 1e6 * count / kSpeakerSampleRate;
        lastAudibleMonotonic.store(MonotonicMicros() + static_cast<int64_t>(heardEnd), std::memory_order_relaxed);
    }
}

}  // namespace tarvelin
