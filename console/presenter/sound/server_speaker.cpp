// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's sound through the desktop's sound server (PulseAudio, or
// PipeWire's server for PulseAudio clients), reached with libpulse. The stream
// is made for the first tone and corked at the server while nothing is to be
// heard: a corked stream sends and asks for nothing, and uncorking takes one
// message instead of opening a device. Yet any stream, even a corked one,
// keeps the server's sink running (hundreds of wake-ups a second) until the
// sink suspends, where it does at all: after a longer quiet spell the stream is
// let go, and made again (one round trip) for the next tone.
// Bursts of short tones alone (a countdown's ticks) go to PipeWire through a
// click stream: each burst is written with the silence after it, over the
// silence still queued, so that neither side wakes between bursts.
#include "sound/speaker_state.h"

#ifdef TARVELIN_HAVE_PULSE

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sound/pulse_library.h"
#include "sound/quiet_stderr.h"

namespace tarvelin {
namespace {

// Called only once the library was found (`ConnectSoundServer`).
const PulseLibrary& Pulse() { return *LoadPulseLibrary(); }

// Asked for in blocks of 5 ms, three of them in the server's buffer: a tone is
// heard about 20 ms after its moment.
constexpr int kServerBlockSamples = kSpeakerSampleRate / 200;
constexpr uint32_t kServerBlockBytes = kServerBlockSamples * sizeof(int16_t);
constexpr double kLateRequestMicros = 3000;
// A server may be slow to take the second block of a stream just uncorked (a
// null sink back from idle renders ahead in long stretches), so the tone that
// woke the sound goes to it whole at once, up to this long.
constexpr double kMostPrefillMicros = 300000;
constexpr double kFadeMicros = 2000;
constexpr pa_usec_t kMostAnswerMicros = 1000000;  // for the connection and the stream
// A click stream: the server's own buffer is short (a click written is heard
// that soon), and it asks for more only when a long stretch has played, so
// that between bursts neither the server nor we wake. Each burst goes with the
// silence after it; the keeper writes more before that runs out.
constexpr double kClicksSinkMicros = 10000;
constexpr double kClicksRequestMicros = 8e6;
constexpr double kClicksPieceMicros = 1250000;
// In 8 bits a piece fits one block of libpulse's shared memory, which the
// server hands back once: a message less a tick. A square wave loses nothing.
constexpr pa_sample_format_t kClicksFormat = PA_SAMPLE_U8;
constexpr uint8_t kClicksSilence = 128;

double BytesMicros(size_t bytes) { return 1e6 * static_cast<double>(bytes / sizeof(int16_t)) / kSpeakerSampleRate; }
int SamplesIn(double micros) { return static_cast<int>(std::lround(micros * kSpeakerSampleRate / 1e6)); }

// Writes `bytes` of sound after `held` bytes the server holds already, which
// are played before them.
void Fill(SpeakerOutput& output, size_t bytes, size_t held) {
    while (bytes >= sizeof(int16_t)) {
        void* data = nullptr;
        size_t size = bytes;
        if (Pulse().stream_begin_write(output.stream, &data, &size) != 0 || data == nullptr) return;
        size &= ~(sizeof(int16_t) - 1);
        output.Render(static_cast<int16_t*>(data), static_cast<int>(size / sizeof(int16_t)), BytesMicros(held));
        if (Pulse().stream_write(output.stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) != 0) return;
        bytes -= size;
        held += size;
    }
}

// The rest of the tone that woke the sound (and of those right after it), past
// what was written.
size_t PrefillBytes(const SpeakerOutput& output) {
    const double rate = std::max<uint32_t>(output.block.clock.rate, 1);
    const double from = output.playheadMicros;
    const double most = from + kMostPrefillMicros * rate;
    double end = from;
    for (const SpeakerSpan& span : output.spans) {
        if (static_cast<double>(span.end) <= from) continue;
        if (static_cast<double>(span.start) > (end > from ? end : most)) break;
        end = std::max(end, static_cast<double>(span.end));
    }
    if (end <= from) return 0;
    // And its fading edge, so that the tone is over when this is written.
    const double micros = std::min((end - from) / rate + kFadeMicros, kMostPrefillMicros);
    return static_cast<size_t>(std::ceil(micros * kSpeakerSampleRate / 1e6)) * sizeof(int16_t);
}

// Runs on the loop's thread with its lock held.
void WriteRequested(pa_stream*, size_t bytes, void* userdata) {
    auto& output = *static_cast<SpeakerOutput*>(userdata);
    // The server asks for what refills its buffer: it still holds the rest.
    if (output.streaming && !output.clicks)
        Fill(output, bytes, output.serverBufferBytes > bytes ? output.serverBufferBytes - bytes : 0);
}

// With the loop's lock.
void LetGoOfStream(SpeakerOutput& output) {
    if (output.stream == nullptr) return;
    Pulse().stream_set_write_callback(output.stream, nullptr, nullptr);
    Pulse().stream_set_state_callback(output.stream, nullptr, nullptr);
    Pulse().stream_disconnect(output.stream);
    Pulse().stream_unref(output.stream);
    output.stream = nullptr;
}

// Runs on the loop's thread with its lock held; a tone may have started the
// sound again meanwhile.
void CorkWhenDrained(pa_stream* stream, int, void* userdata) {
    if (static_cast<SpeakerOutput*>(userdata)->streaming) return;
    pa_operation* cork = Pulse().stream_cork(stream, 1, nullptr, nullptr);
    if (cork != nullptr) Pulse().operation_unref(cork);
}

// State changes wake the keeper waiting for the connection or the stream.
void ContextChanged(pa_context*, void* loop) {
    Pulse().threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}
void StreamChanged(pa_stream*, void* loop) {
    Pulse().threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

// Waits, with the loop's lock, until the context or the stream is ready (true)
// or has failed (false); its state callback wakes the wait.
// A server that does not answer in time (stopped, say) counts as none.
template <class Object, class State>
bool Ready(SpeakerOutput& output, Object* object, State (*state)(const Object*), State ready, int (*good)(State)) {
    for (;;) {
        const State now = state(object);
        if (now == ready) return true;
        if (!good(now) || output.serverSilent) return false;
        Pulse().threaded_mainloop_wait(output.loop);
    }
}

void ServerNamed(pa_context*, const pa_server_info* info, void* userdata) {
    auto& output = *static_cast<SpeakerOutput*>(userdata);
    output.clicksOnTime = info != nullptr && info->server_name != nullptr &&
                          std::strstr(info->server_name, "PipeWire") != nullptr;
    Pulse().threaded_mainloop_signal(output.loop, 0);
}

// With the loop's lock: which server it is, for how it plays clicks.
void AskServerName(SpeakerOutput& output) {
    output.clicksOnTime = false;
    pa_operation* asked = Pulse().context_get_server_info(output.context, ServerNamed, &output);
    if (asked == nullptr) return;
    while (Pulse().operation_get_state(asked) == PA_OPERATION_RUNNING && !output.serverSilent) {
        Pulse().threaded_mainloop_wait(output.loop);
    }
    Pulse().operation_unref(asked);
}

bool ContextReady(SpeakerOutput& output) {
    return Ready(output, output.context, Pulse().context_get_state, PA_CONTEXT_READY, PA_CONTEXT_IS_GOOD);
}

bool StreamReady(SpeakerOutput& output) {
    return Ready(output, output.stream, Pulse().stream_get_state, PA_STREAM_READY, PA_STREAM_IS_GOOD);
}

void GiveUpOnServer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
    auto& output = *static_cast<SpeakerOutput*>(userdata);
    output.serverSilent = true;
    Pulse().threaded_mainloop_signal(output.loop, 0);
}

// Runs `step` with the loop's lock, giving up on a server that does not answer
// within kMostAnswerMicros (a stopped one, say).
template <class Step>
bool WithinAnswerTime(SpeakerOutput& output, Step step) {
    output.serverSilent = false;
    pa_time_event* limit =
        Pulse().context_rttime_new(output.context, Pulse().rtclock_now() + kMostAnswerMicros, GiveUpOnServer, &output);
    const bool done = step();
    if (limit != nullptr) Pulse().threaded_mainloop_get_api(output.loop)->time_free(limit);
    return done;
}

bool MakeStream(SpeakerOutput& output, bool clicks) {
    const pa_sample_spec format{clicks ? kClicksFormat : PA_SAMPLE_S16NE, kSpeakerSampleRate, 1};
    output.stream = Pulse().stream_new(output.context, "PC speaker", &format, nullptr);
    if (output.stream == nullptr) return false;
    Pulse().stream_set_state_callback(output.stream, StreamChanged, output.loop);
    Pulse().stream_set_write_callback(output.stream, WriteRequested, &output);
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    if (clicks) {
        // Asked to adjust, the server keeps (tlength - 2 minreq) / 2 in its own buffer.
        buffer.minreq = static_cast<uint32_t>(SamplesIn(kClicksRequestMicros));
        buffer.tlength = 2 * buffer.minreq + 2 * static_cast<uint32_t>(SamplesIn(kClicksSinkMicros));
        buffer.prebuf = 0;  // it plays from the first byte, and goes on over an empty queue
    } else {
        buffer.tlength = 3 * kServerBlockBytes;
        buffer.prebuf = static_cast<uint32_t>(-1);
        buffer.minreq = kServerBlockBytes;
    }
    buffer.fragsize = static_cast<uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (Pulse().stream_connect_playback(output.stream, nullptr, &buffer, flags, nullptr, nullptr) != 0 ||
        !StreamReady(output)) {
        return false;
    }
    const pa_buffer_attr* granted = Pulse().stream_get_buffer_attr(output.stream);
    output.serverBufferBytes = granted != nullptr ? granted->tlength : buffer.tlength;
    output.clicks = clicks;
    output.lagMicros = (clicks ? kClicksSinkMicros : BytesMicros(output.serverBufferBytes)) + kLateRequestMicros;
    return true;
}

// With the loop's lock: the burst queued, and the silence after it, right
// after what the server has read (over the silence queued there).
void WriteClicks(SpeakerOutput& output) {
    output.piece.resize(static_cast<size_t>(SamplesIn(kClicksPieceMicros)));
    output.RenderClicks(output.piece.data(), static_cast<int>(output.piece.size()), kClicksSinkMicros);
    output.clickBytes.resize(output.piece.size());
    std::transform(output.piece.begin(), output.piece.end(), output.clickBytes.begin(),
                   [](int16_t sample) { return static_cast<uint8_t>((sample >> 8) + 128); });
    Pulse().stream_write(output.stream, output.clickBytes.data(), output.clickBytes.size(), nullptr, 0,
                         PA_SEEK_RELATIVE_ON_READ);
    output.clicksQueuedUntilMonotonic = MonotonicMicros() + static_cast<int64_t>(kClicksPieceMicros);
}

}  // namespace

bool ConnectSoundServer(SpeakerOutput& output) {
    if (LoadPulseLibrary() == nullptr) return false;
    QuietStderr quiet;
    output.loop = Pulse().threaded_mainloop_new();
    if (output.loop == nullptr) return false;
    output.context = Pulse().context_new(Pulse().threaded_mainloop_get_api(output.loop), "Tarvelin");
    if (output.context == nullptr) {
        DisconnectSoundServer(output);
        return false;
    }
    Pulse().context_set_state_callback(output.context, ContextChanged, output.loop);
    bool ready = false;
    if (Pulse().context_connect(output.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0 &&
        Pulse().threaded_mainloop_start(output.loop) == 0) {
        Pulse().threaded_mainloop_lock(output.loop);
        ready = WithinAnswerTime(output, [&] { return ContextReady(output); });
        if (ready)
            WithinAnswerTime(output, [&] {
                AskServerName(output);
                return true;
            });
        Pulse().threaded_mainloop_unlock(output.loop);
    }
    if (!ready) DisconnectSoundServer(output);
    return ready;
}

bool StartServerStream(SpeakerOutput& output) {
    Pulse().threaded_mainloop_lock(output.loop);
    const bool clicks = output.clicksOnTime && output.OnlyClicksQueued();
    if (output.stream != nullptr &&
        (Pulse().stream_get_state(output.stream) != PA_STREAM_READY || output.clicks != clicks)) {
        LetGoOfStream(output);
    }
    const bool ready = output.stream != nullptr || WithinAnswerTime(output, [&] { return MakeStream(output, clicks); });
    if (ready) {
        output.PrepareStart();
        output.streaming = true;
        pa_operation* uncork = Pulse().stream_cork(output.stream, 0, nullptr, nullptr);
        if (uncork != nullptr) Pulse().operation_unref(uncork);
    }
    if (ready && clicks) {
        WriteClicks(output);
    } else if (ready) {
        // What the server asked for while corked is written now: it starts playing at once.
        size_t writable = Pulse().stream_writable_size(output.stream);
        if (writable == static_cast<size_t>(-1)) writable = 0;
        // A server still playing out the last burst holds a full buffer: the
        // sound goes on after it.
        const size_t first = std::max<size_t>(writable, kServerBlockBytes);
        const size_t held = writable >= output.serverBufferBytes ? 0 : output.serverBufferBytes - writable;
        Fill(output, first, held);
        Fill(output, PrefillBytes(output), held + first);
    }
    Pulse().threaded_mainloop_unlock(output.loop);
    return ready;
}

void CorkServerStream(SpeakerOutput& output) {
    Pulse().threaded_mainloop_lock(output.loop);
    output.streaming = false;
    if (output.clicks) {
        // Its last click has been heard (the keeper waits for that): the
        // silence after it goes.
        pa_operation* cork = Pulse().stream_cork(output.stream, 1, nullptr, nullptr);
        if (cork != nullptr) Pulse().operation_unref(cork);
        pa_operation* flush = Pulse().stream_flush(output.stream, nullptr, nullptr);
        if (flush != nullptr) Pulse().operation_unref(flush);
    } else {
        // Corked once what was written has played: a server slow to take it (a
        // null sink back from idle) still plays it whole.
        pa_operation* drain = Pulse().stream_drain(output.stream, CorkWhenDrained, &output);
        if (drain != nullptr) Pulse().operation_unref(drain);
    }
    Pulse().threaded_mainloop_unlock(output.loop);
}

bool ServerPlaysClicksOnTime(SpeakerOutput& output) {
    Pulse().threaded_mainloop_lock(output.loop);
    const bool onTime = output.clicksOnTime;
    Pulse().threaded_mainloop_unlock(output.loop);
    return onTime;
}

bool ServerPlaysClicks(SpeakerOutput& output) {
    Pulse().threaded_mainloop_lock(output.loop);
    const bool clicks = output.streaming && output.clicks;
    Pulse().threaded_mainloop_unlock(output.loop);
    return clicks;
}

bool WriteServerClicks(SpeakerOutput& output) {
    Pulse().threaded_mainloop_lock(output.loop);
    // Written over what the server has not read yet, a burst that follows one
    // still to be heard would cut it: it waits for that, the stream started again.
    const bool clicks = output.OnlyClicksQueued() && output.lastAudibleMonotonic.load() <= MonotonicMicros();
    if (clicks) WriteClicks(output);
    Pulse().threaded_mainloop_unlock(output.loop);
    return clicks;
}

void ExtendServerClicks(SpeakerOutput& output) {
    Pulse().threaded_mainloop_lock(output.loop);
    const int64_t until = MonotonicMicros() + static_cast<int64_t>(kClicksPieceMicros);
    const int64_t more = until - output.clicksQueuedUntilMonotonic;
    if (more > 0) {
        output.clickBytes.assign(static_cast<size_t>(SamplesIn(static_cast<double>(more))), kClicksSilence);
        Pulse().stream_write(output.stream, output.clickBytes.data(), output.clickBytes.size(), nullptr, 0,
                             PA_SEEK_RELATIVE);
        output.clicksQueuedUntilMonotonic = until;
    }
    Pulse().threaded_mainloop_unlock(output.loop);
}

bool ServerStreamHeld(SpeakerOutput& output) {
    Pulse().threaded_mainloop_lock(output.loop);
    const bool held = output.stream != nullptr;
    Pulse().threaded_mainloop_unlock(output.loop);
    return held;
}

void LetGoOfServerStream(SpeakerOutput& output) {
    Pulse().threaded_mainloop_lock(output.loop);
    if (!output.streaming) LetGoOfStream(output);
    Pulse().threaded_mainloop_unlock(output.loop);
}

void DisconnectSoundServer(SpeakerOutput& output) {
    if (output.loop != nullptr) Pulse().threaded_mainloop_stop(output.loop);
    LetGoOfStream(output);
    if (output.context != nullptr) {
        Pulse().context_disconnect(output.context);
        Pulse().context_unref(output.context);
    }
    if (output.loop != nullptr) Pulse().threaded_mainloop_free(output.loop);
    output.context = nullptr;
    output.loop = nullptr;
    output.streaming = false;
}

bool SoundServerFound() { return LoadPulseLibrary() != nullptr; }

}  // namespace tarvelin

#else  // built without libpulse

namespace tarvelin {

bool ConnectSoundServer(SpeakerOutput&) { return false; }
bool StartServerStream(SpeakerOutput&) { return false; }
void CorkServerStream(SpeakerOutput&) {}
bool ServerStreamHeld(SpeakerOutput&) { return false; }
bool ServerPlaysClicks(SpeakerOutput&) { return false; }
bool ServerPlaysClicksOnTime(SpeakerOutput&) { return false; }
bool WriteServerClicks(SpeakerOutput&) { return false; }
void ExtendServerClicks(SpeakerOutput&) {}
void LetGoOfServerStream(SpeakerOutput&) {}
void DisconnectSoundServer(SpeakerOutput&) {}
bool SoundServerFound() { return false; }

}  // namespace tarvelin

#endif
