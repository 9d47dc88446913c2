// The result screens' way of reading a history file: the records as the history
// reader delivers them, with every number checked against the range of its field.
#pragma once

#include <functional>
#include <string_view>

#include "mainflow/session_state.h"
#include "results/results.h"

namespace tarvelin {

// False when the file could not be opened, a line could not be read, or a number
// lies outside its field's range (16 bits for the settings, 32 for the scores);
// no record after such a line is delivered. After a complete read `session` holds the last record's values, as
// the history reader leaves them; after a failed one it is as it was before.
bool ReadCheckedHistoryRecords(SessionState& session, std::string_view fileName,
                               const std::function<void(const HistoryRecord&)>& eachRecord);

}  // namespace tarvelin
