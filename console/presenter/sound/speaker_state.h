// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker output's state, shared by its keeper thread and the two ways it
// reaches the sound hardware: a sound server's stream (libpulse) or an SDL
// audio device. Private to the sound code.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "console/machine/machine_block.h"
#include "console/presenter/speaker_output.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace tarvelin {

enum class SoundPath { None, Server, Sdl };

struct SpeakerSpan {
    int64_t start;
    int64_t end;
    float frequency;
};

struct SpeakerOutput {
    SpeakerOutput(MachineBlock& b, int64_t hold);

    void TakeNewRecords();
    // `aheadMicros`: how much sound is queued before these samples (a sound
    // server's buffer); they are rendered that much further on.
    void Render(int16_t* samples, int count, double aheadMicros = 0);
    double MachineMicros() const;
    bool AudibleSpanFrom(double micros) const;
    // With the sound stopped: takes what was queued, forgets what is past, and
    // says whether something is there to be heard.
    bool AudibleQueued();
    // Adds what `PlayBesideSpeaker` queued; false when there was nothing.
    bool MixBeside(int16_t* samples, int count);
    // Before the sound starts again: the first block starts with a tone under way.
    void PrepareStart();
    // Only short tones are queued (and no other sound): a sound server's click
    // stream can play them.
    bool OnlyClicksQueued() const;
    // The tones queued, from the first one's start, and the silence after them,
    // as one piece for a stream that holds `aheadMicros` before it.
    void RenderClicks(int16_t* samples, int count, double aheadMicros);
    // How long to wait for a tone that may follow the last one queued at once
    // (0: it ends too late for that, or it has ended).
    int64_t FollowingToneWindowMicros() const;

    // The sample loop of both: the square wave from the playhead on, `step`
    // machine micros a sample, each tone's first sample noted as leaving at
    // `now` plus `aheadMicros`.
    void RenderSamples(int16_t* samples, int count, double step, double now, double aheadMicros);

    MachineBlock& block;
    const int64_t holdMicros;
    int64_t letGoMicros = kServerLetGoMicros;
    SoundPath path = SoundPath::None;
    // How far the sound runs behind the machine clock, so that each tone has
    // been queued before its moment is rendered: the blocks queued before the
    // one rendered, that block, and room for a late one.
    double lagMicros = 0;

    // SDL: the device (0 while closed), and whether it starts too slowly to be closed.
    uint32_t device = 0;
    int blocksSinceOpened = 0;
    int64_t openedMonotonic = 0;
    std::atomic<bool> started{false};  // its first blocks have been asked for: how fast it starts is known
    std::atomic<bool> startsSlowly{false};

    // The sound server: its connection and our stream, corked while quiet.
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    uint32_t serverBufferBytes = 0;  // what the server keeps queued of our stream
    bool streaming = false;          // uncorked; under the loop's lock
    // A click stream (the keeper writes each burst of short tones with the
    // silence after it, over what was queued) or a steady one (the server asks
    // for each block); under the loop's lock.
    bool clicks = false;
    // PipeWire plays a click written over its queue on time from the start. A
    // PulseAudio null sink back from idle has rendered a second or two ahead,
    // which it cannot take back, and reads nothing meanwhile: every click
    // would be late and written over the last. There the steady stream plays them.
    bool clicksOnTime = false;
    int64_t clicksQueuedUntilMonotonic = 0;  // when the silence written after the last burst runs out
    std::vector<int16_t> piece;              // a burst of clicks being written
    std::vector<uint8_t> clickBytes;         // and as the stream takes it
    bool serverSilent = false;               // it did not answer in time; under the loop's lock

    std::thread keeper;
    std::atomic<int> firstOpening{0};
    std::atomic<uint32_t> stopping{0};             // also the futex word the keeper's timed waits sleep on
    std::atomic<int64_t> lastAudibleMonotonic{0};  // when the sound last played or held an audible tone
    std::atomic<int> opens{0};
    std::atomic<int> streamsLetGo{0};
    std::atomic<bool> open{false};

    // The audio state: the device's (or the stream's) thread has it while the
    // sound runs, the keeper while it is stopped.
    uint32_t readIndex = 0;
    std::vector<SpeakerSpan> spans;  // in order of start; those still to come or sounding
    bool anchored = false;
    bool justOpened = false;
    bool late = false;          // started back for a tone under way, and not caught up yet
    double playheadMicros = 0;  // machine time of the next sample
    double drift = 0;           // smoothed distance of the playhead behind where it should be
    double phase = 0;           // of the square wave, in periods
    double amplitude = 0;
    float frequency = 0;  // of the tone sounding or fading out
    int64_t onsetTracked = INT64_MIN;

    // Samples another source plays beside the tones (`PlayBesideSpeaker`):
    // one producer, and the sound's thread (or the keeper) reads them.
    static constexpr uint32_t kBesideSamples = 1 << 16;  // 1.4 s
    std::array<int16_t, kBesideSamples> beside{};
    std::atomic<uint32_t> besideWritten{0};
    std::atomic<uint32_t> besideRead{0};
    bool besideIdle = true;  // the last block had none of them

    std::atomic<int64_t> besideOnsetSample{-1};  // first of them after a pause, for the latency benchmark

    std::atomic<int64_t> onsetStart{-1};
    std::atomic<int64_t> onsetSample{-1};
};

int64_t MonotonicMicros();

// The sound server's side. Connect: reach the server and make our stream,
// corked (false when there is no server, or no libpulse).
bool ConnectSoundServer(SpeakerOutput& output);
bool StartServerStream(SpeakerOutput& output);  // false: the stream is gone
void CorkServerStream(SpeakerOutput& output);
bool ServerStreamHeld(SpeakerOutput& output);  // made and not let go yet
bool ServerPlaysClicks(SpeakerOutput& output);
bool ServerPlaysClicksOnTime(SpeakerOutput& output);  // it can: bursts of clicks go to it whole
// The keeper's side of a click stream: writes the tones queued since the last
// burst over the silence queued (false: they are not clicks, the steady stream
// is wanted), or more silence after it.
bool WriteServerClicks(SpeakerOutput& output);
void ExtendServerClicks(SpeakerOutput& output);
void LetGoOfServerStream(SpeakerOutput& output);
void DisconnectSoundServer(SpeakerOutput& output);
bool SoundServerFound();  // libpulse is installed (and this build can use it)

// SDL's side: open and close the device, and free SDL's data for the keeper.
bool OpenSdlDevice(SpeakerOutput& output);
void CloseSdlDevice(SpeakerOutput& output);
void EndSdlThread();
bool SdlFound();  // SDL2 is installed (and this build can use it)

}  // namespace tarvelin
