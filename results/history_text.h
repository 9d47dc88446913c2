// SPDX-License-Identifier: GPL-3.0-or-later
// A history file read as text, for reports outside the drill: its drills up to
// the first line that cannot be read, and that line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvelin {

struct StoredDrill {
    std::string userName;
    std::string date;  // "mm-dd-yy"
    std::string time;  // "hh:mm"
    long words = 0;
    long choices = 0;
    long readingSpeedWpm = 0;
    long perfectScore = 0;
    long score = 0;
};

struct HistoryText {
    std::vector<StoredDrill> drills;
    int damagedLine = 0;  // 0: every line read
    std::string damage;   // what is wrong with that line
};

// The fields as the drill writes them: three texts in double quotes, five
// whole numbers in the ranges the drill's fields hold, separated by commas.
HistoryText ReadHistoryText(std::string_view text);

// A drill's percentage of its perfect score, rounded; -1 without a perfect score.
long DrillPercentage(const StoredDrill& drill);

// "mm-dd-yy" as "yyyy-mm-dd" (years 70 to 99 in the 1900s); as it is when it is no such date.
std::string IsoDate(const std::string& date);

}  // namespace tarvelin
