// SPDX-License-Identifier: GPL-3.0-or-later
// Reading keys: the oldest waiting key as a one- or two-character code.
#include "console_state.h"
#include "operation.h"
#include "screen_internal.h"
#include "console/waiting.h"

namespace tarvelin {
namespace {

// A ReadKey that finds nothing this soon after the last empty one is a loop of
// nothing but polls.
constexpr uint64_t kTightKeyLoopOperations = 3;

std::string KeyCode(const KeyEvent& event) {
    if (event.character != 0) return std::string(1, static_cast<char>(event.character));
    return std::string{'\0', static_cast<char>(event.scanCode)};
}

}  // namespace

std::string TakeWaitingKey() {
    ConsoleState& con = Con();
    if (!KeyWaiting()) return std::string();
    KeyEvent event = con.traps.waitingKeys.front();
    con.traps.waitingKeys.pop_front();
    con.polling.emptyKeyRead = PollMark{};
    con.polling.busyPollsLeft = kBusyPolls;
    con.polling.keyAsked = false;
    return KeyCode(event);
}

std::string ReadKey() {
    return RunOperation([] {
        PollingState& polling = Con().polling;
        if (!KeyWaiting()) PacePoll(polling.emptyKeyRead, kTightKeyLoopOperations);
        std::string key = TakeWaitingKey();
        if (key.empty() && !polling.discarding) polling.keyAsked = true;
        if (!key.empty() && !polling.discarding) ForgetFocus();
        return key;
    });
}

std::vector<std::string> DiscardWaitingKeys() {
    PollingState& polling = Con().polling;
    polling.keyAsked = false;
    polling.discarding = true;
    std::vector<std::string> discarded;
    try {
        for (std::string key = ReadKey(); !key.empty(); key = ReadKey()) discarded.push_back(key);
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
