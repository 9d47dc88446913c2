// Turns the machine's change counter (a futex the program wakes) into a
// descriptor the presenter's poll can watch beside the terminal's input, so
// that the presenter sleeps while nothing changes. A thread of its own waits
// on the futex, and only while the presenter has asked it to.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "console/machine/machine_block.h"

namespace tarvelin {

struct ChangeWatcher {
    MachineBlock* block = nullptr;
    int ready = -1;                     // eventfd: readable once the counter moved on
    std::atomic<uint32_t> armed{0};     // the presenter waits for a change after `shown`
    std::atomic<uint32_t> shown{0};
    std::atomic<uint32_t> stopping{0};
    std::thread thread;
};

// Raises std::system_error when the descriptor cannot be made.
void StartChangeWatcher(ChangeWatcher& watcher, MachineBlock& block);
// Asks for `ready` to turn readable as soon as the counter is not `shown`
// (at once if it already is not). Does nothing while already asked.
void WatchForChange(ChangeWatcher& watcher, uint32_t shown);
// Takes the readiness after poll saw it, so that the next watch can give it again.
void TakeChangeReady(ChangeWatcher& watcher);
void StopChangeWatcher(ChangeWatcher& watcher);

}  // namespace tarvelin
