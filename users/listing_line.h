// SPDX-License-Identifier: GPL-3.0-or-later
// One line of the directory listing "dir *.pts" as the user list reads it.
#pragma once

#include <string>

namespace tarvelin {

struct UserListEntry {
    std::string historyFileName;
    std::string userName;
    std::string dateTime;  // as the listing shows it, up to 17 characters
    bool linked = false;   // a symbolic link: listed, never read as history nor chosen
};

// True when the line (leading blanks already dropped) names a history file that
// is not empty; fills the entry's file name and date-time text.
bool ReadListingLine(const std::string& line, UserListEntry& entry);

}  // namespace tarvelin
