// SPDX-License-Identifier: GPL-3.0-or-later
// The functions of libpulse the speaker calls, found at run time. Private to
// the sound code.
#pragma once

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

namespace tarvelin {

constexpr const char* kPulseLibraryName = "libpulse.so.0";

// Each entry `x` is libpulse's `pa_x`.
// clang-format off
#define TARVELIN_PULSE_CALLS(CALL) \
    CALL(threaded_mainloop_new) \
    CALL(threaded_mainloop_free) \
    CALL(threaded_mainloop_start) \
    CALL(threaded_mainloop_stop) \
    CALL(threaded_mainloop_lock) \
    CALL(threaded_mainloop_unlock) \
    CALL(threaded_mainloop_wait) \
    CALL(threaded_mainloop_signal) \
    CALL(threaded_mainloop_get_api) \
    CALL(context_new) \
    CALL(context_set_state_callback) \
    CALL(context_connect) \
    CALL(context_disconnect) \
    CALL(context_unref) \
    CALL(context_get_state) \
    CALL(context_get_server_info) \
    CALL(context_rttime_new) \
    CALL(rtclock_now) \
    CALL(stream_new) \
    CALL(stream_set_state_callback) \
    CALL(stream_set_write_callback) \
    CALL(stream_connect_playback) \
    CALL(stream_disconnect) \
    CALL(stream_unref) \
    CALL(stream_get_state) \
    CALL(stream_get_buffer_attr) \
    CALL(stream_writable_size) \
    CALL(stream_begin_write) \
    CALL(stream_write) \
    CALL(stream_cork) \
    CALL(stream_drain) \
    CALL(stream_flush) \
    CALL(operation_get_state) \
    CALL(operation_unref)
// clang-format on

struct PulseLibrary {
#define TARVELIN_PULSE_MEMBER(name) decltype(&::pa_##name) name = nullptr;
    TARVELIN_PULSE_CALLS(TARVELIN_PULSE_MEMBER)
#undef TARVELIN_PULSE_MEMBER
};

// Loaded on the first call; null when libpulse is not installed.
const PulseLibrary* LoadPulseLibrary();

}  // namespace tarvelin
