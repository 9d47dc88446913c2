// Reading keys: the oldest waiting key as a one- or two-character code.
#include "console/console_state.h"
#include "console/operation.h"
#include "console/waiting.h"

namespace tarvelin {
namespace {

// A ReadKey that finds nothing this soon after the last empty one is part of a
// polling loop: let a little time pass instead of spinning.
constexpr uint64_t kPollingLoopOperations = 3;

std::string KeyCode(const KeyEvent& event) {
    if (event.character != 0) return std::string(1, static_cast<char>(event.character));
    return std::string{'\0', static_cast<char>(event.scanCode)};
}

}  // namespace

void IdleUntilNextTick() {
    ConsoleState& con = Con();
    int64_t now = MachineNow();
    int64_t nextTick = (now / kMicrosPerTick + 1) * kMicrosPerTick;
    con.link->IdlePoll(Block().keyboard.pushed.load(), std::min(nextTick, NextTrapDeadline()));
    SafePoint();
}

std::string TakeWaitingKey() {
    ConsoleState& con = Con();
    if (!KeyWaiting()) return std::string();
    KeyEvent event = con.traps.waitingKeys.front();
    con.traps.waitingKeys.pop_front();
    return KeyCode(event);
}

std::string ReadKey() {
    return RunOperation([] {
        ConsoleState& con = Con();
        bool polling = con.lastEmptyReadKeyAt != 0 &&
                       con.operationCount - con.lastEmptyReadKeyAt <= kPollingLoopOperations;
        if (!KeyWaiting() && polling) IdleUntilNextTick();
        std::string key = TakeWaitingKey();
        con.lastEmptyReadKeyAt = key.empty() ? con.operationCount : 0;
        return key;
    });
}

void ClearLockFlags(int mask) {
    RunOperation([&] { Block().keyboard.lockFlags.fetch_and(static_cast<uint8_t>(~mask & 0xFF)); });
}

}  // namespace tarvelin
