// SPDX-License-Identifier: GPL-3.0-or-later
// The arrow keys that pace the loading screen: Up fast, Down slow, Left or
// Right stop (and then step one entry per key).
#pragma once

namespace tarvelin {

enum class SpeedMode { Fast, Slow, Stop };

// Characters of an entry shown per second of pause in Slow mode.
constexpr int kPauseDivisor = 18;
// Fast mode keeps each entry on the screen for one frame of a 60-frame terminal,
// so that the screen can be seen and the keys reached (about 6 s for both builders).
constexpr double kFastEntrySeconds = 1.0 / 60;

// Reads one waiting key (if any) to change the mode, then pauses as the mode
// says for an entry of `entryLength` characters (headword and definitions), on
// the machine clock. A key that ends a pause stays waiting for the next entry.
void ApplySpeedKeys(SpeedMode& mode, int entryLength);

}  // namespace tarvelin
