// SPDX-License-Identifier: GPL-3.0-or-later
// History files that are symbolic links, as the user list shows them.
#pragma once

#include <string>
#include <vector>

#include "mainflow/session_state.h"
#include "users/listing_line.h"

namespace tarvelin {

// In the date column of a linked user's line.
inline constexpr const char* kLinkedMark = "link: not used  ";

// True when the listed file is a symbolic link: `entry` is then marked linked,
// with the user name the link's file starts with (or the file's own name).
bool ReadLinkedHistoryFile(const std::string& historyFileName, UserListEntry& entry);
// The one line told when a linked user is chosen.
std::string LinkedFileReason(const UserListEntry& entry);
// The linked users of the list, kept in the session for the new-user step.
void NoteLinkedUsers(SessionState& session, const std::vector<UserListEntry>& entries);
// On rows 14 to 16 of the set-up, when the new user's name is a linked user's.
void WarnOfLinkedUserOfSameName(const SessionState& session);

}  // namespace tarvelin
