// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of a listing line: name 1-8 (and 9), extension 10-12, size 14-22,
// date and time from 28.
#include "users/listing_line.h"

namespace tarvelin {

bool ReadListingLine(const std::string& line, UserListEntry& entry) {
    if (line.size() < 12 || line.compare(9, 3, "PTS") != 0) return false;
    if (line.size() >= 22 && line.compare(13, 9, "        0") == 0) return false;
    entry.dateTime = line.size() > 27 ? line.substr(27, 17) : "";
    const size_t blank = line.substr(0, 9).find(' ');
    // A quoted line keeps its leading blanks: an empty name column names no file.
    if (blank == 0) return false;
    entry.historyFileName = (blank == std::string::npos ? line.substr(0, 12) : line.substr(0, blank)) + ".PTS";
    return true;
}

}  // namespace tarvelin
