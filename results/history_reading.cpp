// Reading a history file for the result screens: a line whose numbers cannot be
// held counts as damaged, and a failed read leaves the session's values alone.
#include "results/history_reading.h"

#include <cmath>

namespace tarvelin {
namespace {

bool FitsInt16(double value) { return std::isfinite(value) && value >= -32768.0 && value <= 32767.0; }

bool FitsInt32(double value) {
    return std::isfinite(value) && value >= -2147483648.0 && value <= 2147483647.0;
}

// The settings are 16-bit fields; the scores are taken as wide as the perfect score.
bool NumbersFit(const HistoryRecord& record) {
    return FitsInt16(record.words) && FitsInt16(record.choices) && FitsInt16(record.readingSpeedWpm) &&
           FitsInt32(record.perfectScore) && FitsInt32(record.score);
}

// The fields the history reader copies from every record it reads.
struct ReaderCopies {
    std::string userName;
    std::string dateText;
    std::string timeText;
    DrillSettings settings;
    int32_t perfectScore;
};

ReaderCopies CopiesOf(const SessionState& session) {
    return ReaderCopies{session.userName, session.dateText, session.timeText, session.settings,
                        session.perfectScore};
}

void PutBack(SessionState& session, const ReaderCopies& copies) {
    session.userName = copies.userName;
    session.dateText = copies.dateText;
    session.timeText = copies.timeText;
    session.settings = copies.settings;
    session.perfectScore = copies.perfectScore;
}

}  // namespace

bool ReadCheckedHistoryRecords(SessionState& session, std::string_view fileName,
                               const std::function<void(const HistoryRecord&)>& eachRecord) {
    const ReaderCopies before = CopiesOf(session);
    bool damaged = false;
    const bool whole = ReadHistoryRecords(session, fileName, [&](const HistoryRecord& record) {
        if (damaged) return;
        if (!NumbersFit(record)) {
            damaged = true;
            return;
        }
        if (eachRecord) eachRecord(record);
    });
    if (whole && !damaged) return true;
    PutBack(session, before);
    return false;
}

}  // namespace tarvelin
