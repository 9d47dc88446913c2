// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker: Beep, Tone and PlayTune queue tones in the machine, with the
// timing of a PC speaker. Whoever presents the machine plays the queue.
#include <cmath>

#include "console_state.h"
#include "console/machine/futex.h"
#include "operation.h"
#include "console/tune.h"
#include "console/waiting.h"

namespace tarvelin {
namespace {

constexpr double kLowestFrequency = 37;
constexpr double kHighestFrequency = 32767;
constexpr double kLongestTicks = 65535;
constexpr float kBeepFrequency = 800;
constexpr int64_t kBeepMicros = 250000;
// Background music runs at most this many notes ahead of the speaker.
constexpr int kBackgroundNotes = 32;
// A wait for the previous tone that ends later than this was not just a late
// wake-up (a trap handler ran long): the new tone starts when the wait ended.
constexpr int64_t kWakeSlackMicros = kMicrosPerTick;

void Append(const ToneRecord& record) {
    Speaker& speaker = Block().speaker;
    uint32_t n = speaker.queued.load(std::memory_order_relaxed);
    speaker.queue[n % kToneQueueSize] = record;
    // Sequentially consistent with the flag: a sound output that closed its
    // device either sees this record or is woken for it. Only what it could
    // play wakes it: a wake-up in the middle of a drawing (a silent tone between
    // two prints) would let the presenter send the half-drawn screen.
    speaker.queued.store(n + 1, std::memory_order_seq_cst);
    if (record.kind == ToneKind::Sound && AudibleFrequency(record.frequency)) WakeIfRaised(speaker.listened);
}

// When background music may queue one more note: now, unless the notes not yet
// begun fill the queue; then when the oldest of them begins.
int64_t BackgroundSlotFreeAt(int64_t now) {
    const Speaker& speaker = Block().speaker;
    uint32_t queued = speaker.queued.load(std::memory_order_relaxed);
    int waiting = 0;
    for (uint32_t i = queued; i != 0 && queued - i < kToneQueueSize; --i) {
        const ToneRecord& record = speaker.queue[(i - 1) % kToneQueueSize];
        // Starts never decrease, and a stop silences everything before it.
        if (record.kind == ToneKind::Stop || record.startMicros <= now) break;
        if (++waiting == kBackgroundNotes) return record.startMicros;
    }
    return now;
}

// Queues one note: it sounds for `soundMicros` of its `lengthMicros`. In the
// foreground it first waits until the tones before it have ended.
void QueueNote(float frequency, int64_t soundMicros, int64_t lengthMicros, bool background) {
    Speaker& speaker = Block().speaker;
    bool waited = false;
    if (background) {
        for (;;) {
            int64_t now = MachineNow();
            int64_t freeAt = BackgroundSlotFreeAt(now);
            if (freeAt <= now) break;
            waited = true;
            WaitUntil(freeAt);
        }
    } else {
        // A trap handler that runs during the wait may queue tones of its own.
        while (MachineNow() < speaker.endMicros) {
            waited = true;
            WaitUntil(speaker.endMicros);
        }
    }
    int64_t now = MachineNow();
    int64_t start = speaker.endMicros;
    // A tone asked for just after the last one ended still joins it: it keeps a
    // program's pacing on the tones' grid, and the presenter has not played that
    // moment yet.
    if (now - start > (waited ? kWakeSlackMicros : kToneJoinSlackMicros)) start = now;
    Append(ToneRecord{start, soundMicros, frequency, ToneKind::Sound, {}});
    speaker.endMicros = start + lengthMicros;
}

// A zero-length tone silences the speaker now, background music included.
void StopSound() {
    Speaker& speaker = Block().speaker;
    int64_t now = MachineNow();
    if (speaker.endMicros <= now) return;
    Append(ToneRecord{now, 0, 0, ToneKind::Stop, {}});
    speaker.endMicros = now;
}

}  // namespace

void Beep() {
    RunOperation([] { QueueNote(kBeepFrequency, kBeepMicros, kBeepMicros, Con().sound.background); });
}

void Tone(double frequency, double ticks) {
    RunOperation([&] {
        if (!(frequency >= kLowestFrequency && frequency <= kHighestFrequency)) Fail(kIllegalFunctionCall);
        if (!(ticks >= 0 && ticks <= kLongestTicks)) Fail(kIllegalFunctionCall);
        if (ticks == 0) {
            StopSound();
            return;
        }
        int64_t length = std::llround(ticks * 1e6 / kTicksPerSecond);
        QueueNote(static_cast<float>(frequency), length, length, Con().sound.background);
    });
}

// In the foreground the call returns when the whole tune has been played.
void PlayTune(std::string_view tune) {
    RunOperation([&] {
        SoundState settings = Con().sound;
        std::optional<std::vector<TuneNote>> notes = ParseTune(tune, settings);
        if (!notes) Fail(kIllegalFunctionCall);
        Con().sound = settings;
        for (const TuneNote& note : *notes) {
            auto frequency = static_cast<float>(note.frequency == 0 ? kSilentFrequency : note.frequency);
            QueueNote(frequency, note.soundMicros, note.lengthMicros, note.background);
        }
        if (notes->empty() || notes->back().background) return;
        while (MachineNow() < Block().speaker.endMicros) WaitUntil(Block().speaker.endMicros);
    });
}

}  // namespace tarvelin
