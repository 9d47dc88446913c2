// SPDX-License-Identifier: GPL-3.0-or-later
// The result screens' way of reading a history file: the records as the history
// reader delivers them, with every number checked against the range of its field,
// followed by the user's drills that are kept in the session because they could
// not be stored yet.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "mainflow/session_state.h"
#include "results/results.h"

namespace tarvelin {

enum class HistoryState {
    Whole,       // every line read
    Damaged,     // read whole but for lines that could not be read, which are passed over
    Unreadable,  // the file could not be opened, and no drill of it is kept
};

struct HistoryReading {
    HistoryState state = HistoryState::Unreadable;
    std::vector<int> damagedLines;  // with Damaged: the lines passed over, by number from 1
    int linesRead = 0;              // the file's records delivered (kept drills not counted)
};

// The kept drills come after the file's records. After a whole read `session`
// holds the last record's values, as the history reader leaves them; otherwise
// it is as it was before (the drill's own settings stay).
HistoryReading ReadCheckedHistoryRecords(SessionState& session, std::string_view fileName,
                                         const std::function<void(const HistoryRecord&)>& eachRecord);

// Once for each file in a session: on rows `top` to `top` + 4 of the text page,
// which lines of the file cannot be read and that they are left out of what
// follows. True when it was drawn now.
bool TellHistoryDamage(SessionState& session, std::string_view fileName, const HistoryReading& reading, int top);

}  // namespace tarvelin
