// SPDX-License-Identifier: GPL-3.0-or-later
// Reading keys: the oldest waiting key, as a key press or as its key text.
#include "console_state.h"
#include "operation.h"
#include "screen_internal.h"
#include "console/waiting.h"

namespace tarvelin {
namespace {

// A ReadKey that finds nothing this soon after the last empty one is a loop of
// nothing but polls.
constexpr uint64_t kTightKeyLoopOperations = 3;

KeyPress KeyPressOf(const KeyEvent& event) {
    return event.character != 0 ? KeyPress::Typed(event.character) : KeyPress::Extended(event.scanCode);
}

}  // namespace

std::optional<KeyPress> TakeWaitingKey() {
    ConsoleState& con = Con();
    if (!KeyWaiting()) return std::nullopt;
    KeyEvent event = con.traps.waitingKeys.front();
    con.traps.waitingKeys.pop_front();
    con.polling.emptyKeyRead = PollMark{};
    con.polling.busyPollsLeft = kBusyPolls;
    con.polling.keyAsked = false;
    return KeyPressOf(event);
}

std::optional<KeyPress> ReadKeyPress() {
    return RunOperation([] {
        PollingState& polling = Con().polling;
        if (!KeyWaiting()) PacePoll(polling.emptyKeyRead, kTightKeyLoopOperations);
        std::optional<KeyPress> key = TakeWaitingKey();
        if (!key && !polling.discarding) polling.keyAsked = true;
        if (key && !polling.discarding) ForgetFocus();
        return key;
    });
}

std::string ReadKey() {
    const std::optional<KeyPress> key = ReadKeyPress();
    return key ? key->Text() : std::string();
}

std::vector<KeyPress> DiscardWaitingKeys() {
    PollingState& polling = Con().polling;
    polling.keyAsked = false;
    polling.discarding = true;
    std::vector<KeyPress> discarded;
    try {
        for (std::optional<KeyPress> key = ReadKeyPress(); key; key = ReadKeyPress()) discarded.push_back(*key);
    } catch (...) {
        polling.discarding = false;  // a handler ended the program or started it over
        throw;
    }
    polling.discarding = false;
    return discarded;
}

void ClearLockFlags(int mask) {
    RunOperation([&] { Block().keyboard.lockFlags.fetch_and(static_cast<uint8_t>(~mask & 0xFF)); });
}

}  // namespace tarvelin
