// SPDX-License-Identifier: GPL-3.0-or-later
// "fla sho PATTERN": the history files that match, listed in the caller's text
// window of rows 5 to 24.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvelin {

struct HistoryFileSummary {
    std::string fileName;
    std::string userName;     // first field of the first line; empty when there is none
    int drills = 0;           // complete lines
    std::string lastDrill;    // date and time of the last complete line
    bool unreadable = false;  // it could not be opened, or a line is broken
};

// One summary for each matching file, in name order.
std::vector<HistoryFileSummary> SummariseHistoryFiles(std::string_view pattern);

// Rows 5 to 24, blanked first: column heads, a line per file and the count. More files than
// the 15 rows hold are paged with the arrows, PgUp, PgDn, Home and End until Enter or Esc;
// true then: the user has ended the listing.
bool ShowHistoryListing(std::string_view pattern);

}  // namespace tarvelin
