// SPDX-License-Identifier: GPL-3.0-or-later
// Pacing the loading screen by the arrow keys.
#include "wordbank/speed_keys.h"

#include <optional>

#include "console/console.h"
#include "console/key_press.h"

namespace tarvelin {

void ApplySpeedKeys(SpeedMode& mode, int entryLength) {
    const std::optional<KeyPress> key = ReadKeyPress();
    if (key == Keys::Up) mode = SpeedMode::Fast;
    if (key == Keys::Down) mode = SpeedMode::Slow;
    if (key == Keys::Left || key == Keys::Right) mode = SpeedMode::Stop;
    switch (mode) {
        case SpeedMode::Fast: SleepSeconds(kFastEntrySeconds); break;
        // Under 18 characters the pause is 0 seconds, which means until a key.
        case SpeedMode::Slow: SleepSeconds(entryLength / kPauseDivisor); break;
        case SpeedMode::Stop: SleepSeconds(0); break;
    }
}

}  // namespace tarvelin
