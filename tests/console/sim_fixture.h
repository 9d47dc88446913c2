// SPDX-License-Identifier: GPL-3.0-or-later
// A simulated machine attached for the length of one test.
#pragma once

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/machine/machine_link.h"
#include "console/machine/scan_codes.h"

namespace tarvelin {

inline KeyEvent Key(int character, int scanCode, uint8_t flags = 0, uint8_t shift = 0) {
    return KeyEvent{static_cast<uint8_t>(scanCode), shift, static_cast<uint8_t>(character), flags};
}

// The keys the tests press, as a PC keyboard delivers them.
inline const KeyEvent kEnterKey = Key('\r', kScanEnter);
inline const KeyEvent kEscKey = Key(27, kScanEsc);
inline const KeyEvent kSpaceKey = Key(' ', kScanSpace);
inline const KeyEvent kBackspaceKey = Key(8, kScanBackspace);
inline const KeyEvent kTabKey = Key(9, kScanTab);
inline const KeyEvent kSoundKey = Key('s', kScanS);
inline const KeyEvent kUpKey = Key(0, kScanUp, kKeyExtended);
inline const KeyEvent kDownKey = Key(0, kScanDown, kKeyExtended);
inline const KeyEvent kLeftKey = Key(0, kScanLeft, kKeyExtended);
inline const KeyEvent kRightKey = Key(0, kScanRight, kKeyExtended);
inline const KeyEvent kHomeKey = Key(0, kScanHome, kKeyExtended);
inline const KeyEvent kEndKey = Key(0, kScanEnd, kKeyExtended);
inline const KeyEvent kPgUpKey = Key(0, kScanPgUp, kKeyExtended);
inline const KeyEvent kPgDnKey = Key(0, kScanPgDn, kKeyExtended);
inline const KeyEvent kDelKey = Key(0, kScanDel, kKeyExtended);
// F1 to F10, whose scan codes follow one another.
inline KeyEvent FunctionKey(int number) { return Key(0, kScanF1 + number - 1); }
inline const KeyEvent kF1Key = FunctionKey(1);
inline const KeyEvent kF3Key = FunctionKey(3);
inline const KeyEvent kF5Key = FunctionKey(5);
inline const KeyEvent kF7Key = FunctionKey(7);
inline const KeyEvent kF10Key = FunctionKey(10);
inline const KeyEvent kShiftF3Key = Key(0, kScanShiftF3, 0, kShiftLeft);

// A whole number right-aligned in `width` columns, as a template of `width`
// "#" prints one that fits.
inline std::string RightAligned(long value, int width) {
    std::string digits = std::to_string(value);
    return std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(digits.size()))), ' ') + digits;
}

// A program folder of its own with the screen utility in it, as every
// installed system has one: found by name, it counts as run and shows nothing
// (nothing outside runs on a simulated machine). A test of a missing utility
// names another program folder.
class ProgramFolderWithUtility {
public:
    ProgramFolderWithUtility() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/tarvelin-programs-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        folder_ = pattern;
        const std::string utility = folder_ + "/fla.exe";
        std::ofstream(utility) << "#!/bin/true\n";
        chmod(utility.c_str(), 0755);
        setenv("TARVELIN_PROGRAM_FOLDER", folder_.c_str(), 1);
    }
    ~ProgramFolderWithUtility() {
        unsetenv("TARVELIN_PROGRAM_FOLDER");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ProgramFolderWithUtility(const ProgramFolderWithUtility&) = delete;
    ProgramFolderWithUtility& operator=(const ProgramFolderWithUtility&) = delete;

private:
    std::string folder_;
};

class SimulatedConsole : public ::testing::Test {
protected:
    SimulatedConsole() {
        machine.block->clock.epochWallMicros = 9LL * 3600 * 1000000;  // 09:00:00
        machine.block->clock.epochDayOffset = 20534;                  // 03-22-2026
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

    ProgramFolderWithUtility programs;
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
