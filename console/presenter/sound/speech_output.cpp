// SPDX-License-Identifier: GPL-3.0-or-later
// The speech thread: it sleeps on the machine's speech request, synthesises
// the text whole, waits for the tones queued before it, and hands the samples
// to the speaker output a little ahead of their time, so that a newer request
// cuts them short.
#include "console/presenter/speech_output.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "console/machine/futex.h"
#include "sound/speaker_state.h"
#ifdef TARVELIN_HAVE_ESPEAK
#include "sound/speech_library.h"
#endif

namespace tarvelin {

struct SpeechOutput {
    MachineBlock& block;
    SpeakerOutput* speaker;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

namespace {

// How far ahead of their time the samples are handed over: what still plays
// after a cut.
constexpr int64_t kAheadMicros = 200000;
constexpr int64_t kStepMicros = 20000;
constexpr double kBreathMicros = 50000;

#ifdef TARVELIN_HAVE_ESPEAK
std::mutex synthesis;                   // the engine speaks one text at a time
std::vector<int16_t>* heard = nullptr;  // where its callback puts the samples, under `synthesis`

int TakeSamples(short* samples, int count, espeak_EVENT*) {
    if (samples != nullptr && heard != nullptr) heard->insert(heard->end(), samples, samples + count);
    return 0;
}

// The engine's rate, once it is set up; 0 where it cannot be.
int EngineRate() {
    static const int rate = [] {
        const SpeechLibrary* library = LoadSpeechLibrary();
        if (library == nullptr) return 0;
        const int r = library->Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r <= 0) return 0;
        library->SetSynthCallback(TakeSamples);
        return r;
    }();
    return rate;
}

// Linear interpolation to the speaker's rate.
std::vector<int16_t> Resampled(const std::vector<int16_t>& samples, int rate) {
    std::vector<int16_t> out;
    if (samples.empty() || rate <= 0) return out;
    const double step = static_cast<double>(rate) / kSpeakerSampleRate;
    const auto count = static_cast<size_t>(static_cast<double>(samples.size()) / step);
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto low = static_cast<size_t>(at);
        const size_t high = std::min(low + 1, samples.size() - 1);
        const double part = at - static_cast<double>(low);
        out.push_back(static_cast<int16_t>(samples[low] * (1 - part) + samples[high] * part));
    }
    return out;
}
#endif

void Sleep(int64_t micros) { std::this_thread::sleep_for(std::chrono::microseconds(micros)); }

bool Superseded(const SpeechOutput& output, uint32_t request) {
    return output.stopping.load() || output.block.speech.asked.load() != request;
}

// When the last audible tone queued so far stops sounding. Silent tones only
// pace a drawing (the word box's reveal), so speech need not wait for them.
// The scan keeps well behind the slot the program writes next.
double AudibleEndMicros(const Speaker& speaker) {
    const uint32_t queued = speaker.queued.load(std::memory_order_acquire);
    for (uint32_t i = queued; i != 0 && queued - i < kToneQueueSize / 2; --i) {
        const ToneRecord record = speaker.queue[(i - 1) % kToneQueueSize];
        if (record.kind == ToneKind::Stop) return static_cast<double>(record.startMicros);
        if (AudibleFrequency(record.frequency) && record.lengthMicros > 0) {
            return static_cast<double>(record.startMicros + record.lengthMicros);
        }
    }
    return 0;
}

void Say(SpeechOutput& output, uint32_t request, const std::string& text) {
    const std::vector<int16_t> samples = SynthesiseSpeech(text);
    // After the tones queued before the request, as they sound (the sound runs
    // behind the machine's clock), and a breath apart: never over them.
    const double after = AudibleEndMicros(output.block.speaker) + output.speaker->lagMicros + kBreathMicros;
    for (double now = output.speaker->MachineMicros(); !Superseded(output, request) && now < after;
         now = output.speaker->MachineMicros()) {
        Sleep(std::min(kStepMicros, static_cast<int64_t>(after - now) + 1));
    }
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
            .count();
    };
    size_t handed = 0;
    while (!Superseded(output, request)) {
        const auto handedMicros = static_cast<int64_t>(handed) * 1000000 / kSpeakerSampleRate;
        if (handed == samples.size()) {
            if (elapsed() >= handedMicros) return;  // all of it played
        } else if (handedMicros - elapsed() < kAheadMicros) {
            const size_t chunk = std::min<size_t>(samples.size() - handed, kSpeakerSampleRate * kStepMicros / 1000000);
            handed += PlayBesideSpeaker(*output.speaker, samples.data() + handed, chunk);
            continue;
        }
        Sleep(kStepMicros);
    }
}

void Follow(SpeechOutput& output) {
    Speech& speech = output.block.speech;
    uint32_t seen = speech.spoken.load();
    while (!output.stopping.load()) {
        const uint32_t request = speech.asked.load();
        if (request == seen) {
            FutexWait(speech.asked, seen, -1);
            continue;
        }
        const std::string text(speech.text, strnlen(speech.text, sizeof speech.text));
        if (speech.asked.load() != request) continue;  // rewritten meanwhile: read the newer one
        seen = request;
        if (!text.empty()) Say(output, request, text);
        speech.spoken.store(request);  // the program looks at it, it does not sleep on it
    }
}

void Close(SpeechOutput* output) {
    if (output == nullptr) return;
    output->stopping.store(true);
    FutexWakeAll(output->block.speech.asked);
    if (output->thread.joinable()) output->thread.join();
    delete output;
}

}  // namespace

bool SpeechEngineFound() {
#ifdef TARVELIN_HAVE_ESPEAK
    return EngineRate() > 0;
#else
    return false;
#endif
}

std::vector<int16_t> SynthesiseSpeech(std::string_view text) {
#ifdef TARVELIN_HAVE_ESPEAK
    const int rate = EngineRate();
    if (rate <= 0 || text.empty()) return {};
    std::vector<int16_t> samples;
    {
        std::lock_guard<std::mutex> lock(synthesis);
        heard = &samples;
        const std::string terminated(text);
        LoadSpeechLibrary()->Synth(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER, 0,
                                   espeakCHARS_AUTO | espeakPHONEMES, nullptr, nullptr);
        heard = nullptr;
    }
    return Resampled(samples, rate);
#else
    (void)text;
    return {};
#endif
}

std::unique_ptr<SpeechOutput, void (*)(SpeechOutput*)> StartSpeechOutput(MachineBlock& block, SpeakerOutput* speaker) {
    const bool ready = speaker != nullptr && SpeechEngineFound();
    block.speech.engine.store(static_cast<uint32_t>(ready ? SpeechEngine::Ready : SpeechEngine::Missing));
    if (!ready) return {nullptr, Close};
    auto* output = new SpeechOutput{block, speaker};
    output->thread = std::thread(Follow, std::ref(*output));
    pthread_setname_np(output->thread.native_handle(), "tarvelin-speech");
    return {output, Close};
}

}  // namespace tarvelin
