// SPDX-License-Identifier: GPL-3.0-or-later
// The seconds a question on the screen should get: the meanings shown, found in
// the bank with their own blanks, read at the reading speed, stretched by the
// extended time, never more than a minute.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"

namespace tarvelin {

inline int SecondsForShownMeanings(const RigRun& run, const std::vector<BankEntryText>& bank, int choices,
                                   int wordsPerMinute, int extendedTimePercent = 100) {
    double characters = 0;
    for (int k = 1; k <= choices; ++k) {
        const std::string shown = Trimmed(Cp437Row(run, kFirstChoiceRow + k - 1).substr(4));
        for (const BankEntryText& entry : bank) {
            const auto meaning = std::find_if(entry.meanings.begin(), entry.meanings.end(),
                                              [&](const std::string& m) { return Trimmed(m) == shown; });
            if (meaning != entry.meanings.end()) {
                characters += static_cast<double>(meaning->size());
                break;
            }
        }
    }
    double seconds = std::nearbyint(characters / 6 / (wordsPerMinute / 60.0));
    if (extendedTimePercent != 100) seconds = std::nearbyint(seconds * extendedTimePercent / 100.0);
    return static_cast<int>(std::min(seconds, 60.0));
}

// The seconds allowed as the drill header shows them (row 3, columns 2 to 4).
inline int HeaderSecondsAllowed(const RigRun& run) { return std::atoi(Cp437Row(run, 3).substr(1, 3).c_str()); }

}  // namespace tarvelin
