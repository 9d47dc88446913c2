// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "console/machine/futex.h"
#include "console/machine/machine_link.h"

namespace tarvelin {

// Runs a machine on simulated time with scripted keys. Waiting and polling do not sleep: they move
// the clock through AdvanceTo, which pushes the keys that have come due into the block's ring.
// When the script offers nothing to end a long wait, they throw SimulationStalled.
SimulatedLink::SimulatedLink(MachineBlock& block) : MachineLink(block) {}

int64_t SimulatedLink::NowMicros() { return Block().clock.simulatedMicros; }

void SimulatedLink::Script(const std::vector<ScriptedKey>& keys) {
    for (const ScriptedKey& key : keys) {
        // Inserting after equal times keeps keys scripted for the same moment in the order given.
        auto at = std::upper_bound(script_.begin(), script_.end(), key.atMicros,
                                   [](int64_t t, const ScriptedKey& k) { return t < k.atMicros; });
        script_.insert(at, key);
    }
    DeliverDueKeys();
}

void SimulatedLink::DeliverDueKeys() {
    while (!script_.empty() && script_.front().atMicros <= NowMicros()) {
        PushKeyEvent(Block(), script_.front().event);
        script_.pop_front();
    }
}

void SimulatedLink::AdvanceTo(int64_t micros) {
    // An earlier time leaves the clock alone, so it never runs backwards here.
    if (micros > NowMicros()) Block().clock.simulatedMicros = micros;
    DeliverDueKeys();
}

void SimulatedLink::WaitForKeyOrDeadline(uint32_t pushedSeen, int64_t deadlineMicros) {
    // A key came after the caller read the counter, so it must look again before time moves.
    if (Block().keyboard.pushed.load() != pushedSeen) return;
    int64_t next = deadlineMicros;
    if (!script_.empty()) next = std::min(next, script_.front().atMicros);
    if (next == kNoDeadline || next - NowMicros() > stallAfterMicros) {
        throw SimulationStalled{"the program waits for a key the script does not hold"};
    }
    AdvanceTo(next);
}

void SimulatedLink::IdlePoll(uint32_t pushedSeen, int64_t untilMicros) {
    if (Block().keyboard.pushed.load() != pushedSeen) return;
    int64_t now = NowMicros();
    if (idleSinceMicros_ == 0 || idleSinceMicros_ > now) idleSinceMicros_ = now;
    // At least one microsecond passes even if untilMicros is over: at 500 with until 300, next is
    // 501.
    int64_t next = std::max(untilMicros, now + 1);
    if (!script_.empty()) next = std::min(next, script_.front().atMicros);
    // Successive polls add up from idleSinceMicros_; keys still scripted rule out a stall.
    if (script_.empty() && next - idleSinceMicros_ > stallAfterMicros) {
        throw SimulationStalled{"the program polls for a key the script does not hold"};
    }
    AdvanceTo(next);
    if (!script_.empty() || Block().keyboard.pushed.load() != pushedSeen) idleSinceMicros_ = 0;
}

void SimulatedLink::StartInPlace(const std::string& path) {
    if (!std::filesystem::exists(path)) {
        errno = ENOENT;
        return;
    }
    // Like a successful exec, this does not return to the caller.
    throw ProgramStartedInPlace{path};
}

SimulatedMachine::SimulatedMachine() : block(std::make_unique<MachineBlock>()), link(nullptr) {
    InitialiseMachineBlock(*block);
    link = std::make_unique<SimulatedLink>(*block);
}

bool PushKeyEvent(MachineBlock& block, const KeyEvent& event) {
    Keyboard& k = block.keyboard;
    uint32_t pushed = k.pushed.load(std::memory_order_relaxed);
    // Unsigned subtraction survives wraparound: pushed 2 less taken 4294967295 gives 3 waiting.
    if (pushed - k.taken.load(std::memory_order_acquire) >= kKeyRingSize) return false;
    k.ring[pushed % kKeyRingSize] = event;
    // Release after the ring write lets a reader that acquires the new count see the event.
    k.pushed.store(pushed + 1, std::memory_order_release);
    WakeKeyWaiters(block);
    return true;
}

}  // namespace tarvelin
