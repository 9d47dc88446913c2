// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/machine/machine_block.h"

#include <cstring>
#include <new>

namespace tarvelin {

// Resets a machine block in place: zeroes all its bytes, constructs the atomics over them, then
// sets the header, the text screen and the clock rate. Earlier contents are lost, so it has to
// finish before anything else uses the block.
void InitialiseMachineBlock(MachineBlock& block) {
    std::memset(static_cast<void*>(&block), 0, sizeof block);
    // Zero bytes alone do not construct an atomic; placement new does, without allocating, and
    // must follow the memset, which would wipe starting values such as kFreshChanges.
    new (&block.keyboard.pushed) std::atomic<uint32_t>(0);
    new (&block.keyboard.taken) std::atomic<uint32_t>(0);
    new (&block.keyboard.lockFlags) std::atomic<uint8_t>(0);
    new (&block.keyboard.answerAwaited) std::atomic<uint32_t>(0);
    new (&block.keyboard.answerHold) std::atomic<uint32_t>(kAnswerHoldOff);
    new (&block.speaker.queued) std::atomic<uint32_t>(0);
    new (&block.speaker.listened) std::atomic<uint32_t>(0);
    new (&block.speech.asked) std::atomic<uint32_t>(0);
    new (&block.speech.spoken) std::atomic<uint32_t>(0);
    new (&block.speech.engine) std::atomic<uint32_t>(0);
    new (&block.changes) std::atomic<uint32_t>(kFreshChanges);
    new (&block.changeWatched) std::atomic<uint32_t>(0);
    new (&block.clock.epochMonotonicMicros) std::atomic<int64_t>(0);
    new (&block.clock.pausedAtMonotonicMicros) std::atomic<int64_t>(0);
    new (&block.clock.sequence) std::atomic<uint32_t>(0);
    new (&block.terminal.inUse) std::atomic<uint32_t>(0);
    new (&block.terminal.presenterEnds) std::atomic<uint32_t>(0);
    block.magic = kMachineMagic;
    block.version = kMachineVersion;
    block.size = sizeof block;

    Display& d = block.display;
    d.mode = DisplayMode::Text;
    d.width = 80;
    d.cursorRow = 1;
    d.cursorColumn = 1;
    d.cursorVisible = 1;
    d.cursorStart = 6;
    d.cursorStop = 7;
    // The pages need a blank of their own: a zeroed cell would hold character 0 in black on black,
    // not a space in light grey (7) on black.
    for (TextPage& page : d.text) {
        for (auto& row : page.cells) {
            for (Cell& cell : row) cell = Cell{' ', 0x07};
        }
    }
    block.clock.rate = 1;
}

}  // namespace tarvelin
