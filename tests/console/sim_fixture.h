// A simulated machine attached for the length of one test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/machine/machine_link.h"

namespace tarvelin {

inline KeyEvent Key(int character, int scanCode, uint8_t flags = 0, uint8_t shift = 0) {
    return KeyEvent{static_cast<uint8_t>(scanCode), shift, static_cast<uint8_t>(character), flags};
}

class SimulatedConsole : public ::testing::Test {
protected:
    SimulatedConsole() {
        machine.block->clock.epochWallMicros = 9LL * 3600 * 1000000;  // 09:00:00
        machine.block->clock.epochDayOffset = 20534;                   // 03-22-2026
        AttachMachine(*machine.link);
    }
    ~SimulatedConsole() override { DetachMachine(); }

    // Keys pressed now.
    void Press(const std::vector<KeyEvent>& keys) {
        for (const KeyEvent& k : keys) machine.link->Script({{machine.link->NowMicros(), k}});
    }
    // The text of one screen row of the visible page (columns 1 to width).
    std::string RowText(int row, int page = 0) const {
        const Display& d = machine.block->display;
        std::string text;
        for (int c = 0; c < d.width; ++c) text += static_cast<char>(d.text[page].cells[row - 1][c].character);
        return text;
    }
    const Cell& CellAt(int row, int column, int page = 0) const {
        return machine.block->display.text[page].cells[row - 1][column - 1];
    }
    // The frequencies of the tones queued so far, in order.
    std::vector<float> TonesPlayed() const {
        std::vector<float> tones;
        const Speaker& speaker = machine.block->speaker;
        for (uint32_t i = 0; i < speaker.queued.load(); ++i) {
            const ToneRecord& tone = speaker.queue[i % kToneQueueSize];
            if (tone.kind == ToneKind::Sound) tones.push_back(tone.frequency);
        }
        return tones;
    }

    SimulatedMachine machine;
};

// A simulated console whose error handler skips every failing operation and
// keeps the error numbers, for tests of what bad arguments raise.
class ErrorRecordingConsole : public SimulatedConsole {
protected:
    ErrorRecordingConsole() {
        OnError([this](int number) {
            errors.push_back(number);
            return ResumeNext();
        });
    }
    std::vector<int> errors;
};

}  // namespace tarvelin
