// SPDX-License-Identifier: GPL-3.0-or-later
// Speech: the program names what is to be said; whoever presents the machine
// says it through the speaker's sound, after the tones queued before it.
#include <algorithm>

#include "console/machine/futex.h"
#include "console_state.h"
#include "operation.h"

namespace tarvelin {
namespace {

void Ask(std::string_view text) {
    Speech& speech = Block().speech;
    const size_t length = std::min(text.size(), sizeof speech.text - 1);
    text.copy(speech.text, length);  // an empty view's data may be null
    speech.text[length] = '\0';
    speech.asked.fetch_add(1, std::memory_order_seq_cst);
    FutexWakeAll(speech.asked);
}

}  // namespace

void Speak(std::string_view text) {
    RunOperation([&] { Ask(text); });
}

void StopSpeaking() {
    RunOperation([] {
        const Speech& speech = Block().speech;
        if (speech.asked.load() != speech.spoken.load()) Ask({});
    });
}

bool Speaking() {
    const Speech& speech = Block().speech;
    return speech.asked.load() != speech.spoken.load();
}

bool SpeechMissing() { return Block().speech.engine.load() != static_cast<uint32_t>(SpeechEngine::Ready); }

}  // namespace tarvelin
