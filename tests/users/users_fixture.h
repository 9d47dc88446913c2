// SPDX-License-Identifier: GPL-3.0-or-later
// A simulated machine in a scratch folder, with keys typed later at a steady
// pace, for the user list and set-up screens.
#pragma once

#include <string>
#include <vector>

#include "console/machine/machine_block.h"
#include "tests/console/scratch_folder.h"
#include "tests/console/screen_pictures.h"

namespace tarvelin {

// A typed character as a PC keyboard delivers it (scan codes do not matter here).
inline KeyEvent Typed(char c) {
    const bool capital = c >= 'A' && c <= 'Z';
    return Key(static_cast<unsigned char>(c), kScanA, 0, capital ? kShiftLeft : 0);
}
inline std::vector<KeyEvent> TypedText(const std::string& text) {
    std::vector<KeyEvent> keys;
    for (char c : text) keys.push_back(Typed(c));
    return keys;
}
inline std::vector<KeyEvent> Times(int count, const KeyEvent& key) { return std::vector<KeyEvent>(count, key); }
inline std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class UsersConsole : public ScratchFolderConsole {
protected:
    ScreenPictures shots{machine};
    std::vector<ScreenPicture>& pictures = shots.pictures;

    // Each key `gapSeconds` after the one before, the first after `delaySeconds`:
    // long enough for the screen before it to have flushed the keyboard.
    void PressLater(const std::vector<KeyEvent>& keys, double delaySeconds = 10, double gapSeconds = 0.5) {
        int64_t at = machine.link->NowMicros() + static_cast<int64_t>(delaySeconds * 1e6);
        for (const KeyEvent& key : keys) {
            machine.link->Script({{at, key}});
            at += static_cast<int64_t>(gapSeconds * 1e6);
        }
    }
    int Attribute(int row, int column) const { return CellAt(row, column).attribute; }
    // The history file of a user who has finished one drill.
    static void AddUser(const std::string& fileName, const std::string& userName) {
        Put(fileName, "\"" + userName + "\",\"03-01-26\",\"08:00\",10,3,100,30,20\r\n");
    }
};

}  // namespace tarvelin
