// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of page 0 taken by a key: F12, typed among the scripted keys, records
// the screen wherever the program is waiting.
#pragma once

#include <string>
#include <vector>

#include "tests/console/sim_fixture.h"

namespace tarvelin {

// Lets a test photograph the screen while the program under test is blocked waiting for a key.
// Building a ScreenPictures sets a key trap for F12, and a scripted kPictureKey then adds a
// picture to its list. The machine must be attached before that, as the constructor sets the trap
// at once.
inline const KeyEvent kPictureKey = Key(0, 88);
constexpr int kPictureTrapSlot = 25;

struct ScreenPicture {
    std::vector<std::string> rows;
    // One flat list, row after row: the cell at zero-based row r and column c is at r * 80 + c.
    std::vector<int> attributes;
    bool operator==(const ScreenPicture&) const = default;
};

class ScreenPictures {
public:
    explicit ScreenPictures(const SimulatedMachine& machine) : machine_(machine) {
        DefineTrapKey(kPictureTrapSlot, 0, 88);
        // The handler holds this object's address, so the object must stay alive and unmoved as
        // long as the key can arrive.
        OnKeyTrap(kPictureTrapSlot, [this] { pictures.push_back(Picture()); });
        SetKeyTrap(kPictureTrapSlot, TrapState::On);
    }
    ScreenPicture Picture() const {
        const Display& display = machine_.block->display;
        ScreenPicture picture;
        for (int row = 0; row < 25; ++row) {
            std::string text;
            for (int column = 0; column < 80; ++column) {
                // Reads page 0 whichever page is visible.
                const Cell& cell = display.text[0].cells[row][column];
                text += static_cast<char>(cell.character);
                picture.attributes.push_back(cell.attribute);
            }
            picture.rows.push_back(text);
        }
        return picture;
    }
    std::vector<ScreenPicture> pictures;

private:
    const SimulatedMachine& machine_;
};

}  // namespace tarvelin
