// SPDX-License-Identifier: GPL-3.0-or-later
// Pacing the loading screen by the arrow keys.
#include "wordbank/speed_keys.h"

#include "console/console.h"
#include "console/key_codes.h"

namespace tarvelin {

void ApplySpeedKeys(SpeedMode& mode, int entryLength) {
    std::string key = ReadKey();
    if (key.size() == 2) {
        switch (static_cast<unsigned char>(key[1])) {
            case kUpCode: mode = SpeedMode::Fast; break;
            case kDownCode: mode = SpeedMode::Slow; break;
            case kLeftCode:
            case kRightCode: mode = SpeedMode::Stop; break;
            default: break;
        }
    }
    switch (mode) {
        case SpeedMode::Fast: SleepSeconds(kFastEntrySeconds); break;
        // Under 18 characters the pause is 0 seconds, which means until a key.
        case SpeedMode::Slow: SleepSeconds(entryLength / kPauseDivisor); break;
        case SpeedMode::Stop: SleepSeconds(0); break;
    }
}

}  // namespace tarvelin
