// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a history file for the result screens: a line whose numbers cannot be
// held counts as damaged, a failed read leaves the session's values alone, and
// the drills kept in the session follow the file's own.
#include "results/history_reading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "results/notice_box.h"

namespace tarvelin {
namespace {

bool FitsInt16(double value) { return std::isfinite(value) && value >= -32768.0 && value <= 32767.0; }

bool FitsInt32(double value) { return std::isfinite(value) && value >= -2147483648.0 && value <= 2147483647.0; }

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
    return ReaderCopies{session.userName, session.dateText, session.timeText, session.settings, session.perfectScore};
}

void PutBack(SessionState& session, const ReaderCopies& copies) {
    session.userName = copies.userName;
    session.dateText = copies.dateText;
    session.timeText = copies.timeText;
    session.settings = copies.settings;
    session.perfectScore = copies.perfectScore;
}

HistoryRecord RecordOf(const UnstoredDrill& drill) {
    return HistoryRecord{drill.userName,
                         drill.dateText,
                         drill.timeText,
                         static_cast<double>(drill.settings.words),
                         static_cast<double>(drill.settings.choices),
                         static_cast<double>(drill.settings.readingSpeedWpm),
                         static_cast<double>(drill.perfectScore),
                         static_cast<double>(drill.score)};
}

// A kept drill read as the history reader reads a record: the reading speed stays.
void CopyIntoSession(SessionState& session, const UnstoredDrill& drill) {
    session.userName = drill.userName;
    session.dateText = drill.dateText;
    session.timeText = drill.timeText;
    session.settings.words = drill.settings.words;
    session.settings.choices = drill.settings.choices;
    session.perfectScore = drill.perfectScore;
}

std::string DrillsBefore(int count) {
    if (count == 0) return " There is no drill before it to show in the chart and the table.";
    if (count == 1) return " The chart and the table show the one drill before it.";
    return " The chart and the table show the " + std::to_string(count) + " drills before it.";
}

}  // namespace

HistoryReading ReadCheckedHistoryRecords(SessionState& session, std::string_view fileName,
                                         const std::function<void(const HistoryRecord&)>& eachRecord) {
    const ReaderCopies before = CopiesOf(session);
    HistoryReading reading;
    bool outOfRange = false;
    bool opened = false;
    const bool whole = ReadHistoryRecords(
        session, fileName,
        [&](const HistoryRecord& record) {
            if (outOfRange) return;
            if (!NumbersFit(record)) {
                outOfRange = true;
                return;
            }
            ++reading.linesRead;
            if (eachRecord) eachRecord(record);
        },
        &opened);
    reading.state = !opened                ? HistoryState::Unreadable
                    : whole && !outOfRange ? HistoryState::Whole
                                           : HistoryState::Damaged;
    if (reading.state == HistoryState::Damaged) reading.damagedLine = reading.linesRead + 1;

    const bool kept = std::any_of(session.unstoredDrills.begin(), session.unstoredDrills.end(),
                                  [&](const UnstoredDrill& drill) { return drill.historyFileName == fileName; });
    // A file that cannot be opened holds no drill yet as far as the screens go.
    if (reading.state == HistoryState::Unreadable && kept) reading.state = HistoryState::Whole;
    for (const UnstoredDrill& drill : session.unstoredDrills) {
        if (drill.historyFileName != fileName) continue;
        CopyIntoSession(session, drill);
        if (eachRecord) eachRecord(RecordOf(drill));
    }
    if (reading.state != HistoryState::Whole) PutBack(session, before);
    return reading;
}

bool TellHistoryDamage(SessionState& session, std::string_view fileName, const HistoryReading& reading, int top) {
    if (reading.state != HistoryState::Damaged || !session.damagedFilesTold.insert(std::string(fileName)).second) {
        return false;
    }
    constexpr size_t kWidth = 68;
    DrawNoticeBox(top, kWidth,
                  {"",
                   " Line " + std::to_string(reading.damagedLine) + " of the history file " + std::string(fileName) +
                       " cannot be read.",
                   DrillsBefore(reading.linesRead), " The file itself is left as it is.", ""});
    return true;
}

}  // namespace tarvelin
