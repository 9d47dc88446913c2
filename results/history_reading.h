// SPDX-License-Identifier: GPL-3.0-or-later
// The result screens' way of reading a history file: the records as the history
// reader delivers them, with every number checked against the range of its field,
// followed by the user's drills that are kept in the session because they could
// not be stored yet.
#pragma once

#include <functional>
#include <string_view>

#include "mainflow/session_state.h"
#include "results/results.h"

namespace tarvelin {

enum class HistoryState {
    Whole,       // every line read
    Damaged,     // read up to a line that could not be read or whose numbers cannot be held
    Unreadable,  // the file could not be opened, and no drill of it is kept
};

struct HistoryReading {
    HistoryState state = HistoryState::Unreadable;
    int damagedLine = 0;  // with Damaged: the line the reading stopped at
    int linesRead = 0;    // the file's records delivered (kept drills not counted)
};

// No record after a damaged line is delivered; the kept drills come after the
// file's records either way. After a whole read `session` holds the last
// record's values, as the history reader leaves them; otherwise it is as it was
// before.
HistoryReading ReadCheckedHistoryRecords(SessionState& session, std::string_view fileName,
                                         const std::function<void(const HistoryRecord&)>& eachRecord);

// Once for each file in a session: on rows `top` to `top` + 4 of the text page,
// which line of the file is damaged and that what follows shows the drills
// before it. True when it was drawn now.
bool TellHistoryDamage(SessionState& session, std::string_view fileName, const HistoryReading& reading, int top);

}  // namespace tarvelin
