// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a history file for the result screens: a file that cannot be opened
// leaves the session's values alone, a damaged line is told once, and the
// drills kept in the session follow the file's own.
#include "results/history_reading.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/paths.h"
#include "results/notice_box.h"

namespace tarvelin {
namespace {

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

// Spelt as it stands on the disk, whatever the case it was listed in.
std::string FileNameOnDisk(std::string_view fileName) { return ResolvePath(fileName); }

std::string LineNumbers(const std::vector<int>& lines) {
    std::string text = std::to_string(lines.front());
    for (size_t i = 1; i < lines.size(); ++i)
        text += (i + 1 == lines.size() ? " and " : ", ") + std::to_string(lines[i]);
    return text;
}

// The lines by number while they fit on a row; past three, how many.
std::string WhichLines(const std::vector<int>& lines, std::string_view fileName) {
    const std::string ofTheFile = " of the history file " + std::string(fileName) + " cannot be read.";
    if (lines.empty()) return " The history file " + std::string(fileName) + " cannot be read to its end.";
    if (lines.size() == 1) return " Line " + LineNumbers(lines) + ofTheFile;
    if (lines.size() <= 3) return " Lines " + LineNumbers(lines) + ofTheFile;
    return " " + std::to_string(lines.size()) + " lines" + ofTheFile;
}

std::string WhatIsShown(const std::vector<int>& lines) {
    if (lines.empty()) return " The chart and the table show the drills before that point.";
    const std::string shown = " The chart and the table show the others: ";
    if (lines.size() == 1) return shown + "line " + LineNumbers(lines) + " is left out.";
    return shown + "these lines are left out.";
}

}  // namespace

HistoryReading ReadCheckedHistoryRecords(SessionState& session, std::string_view fileName,
                                         const std::function<void(const HistoryRecord&)>& eachRecord) {
    const ReaderCopies before = CopiesOf(session);
    HistoryReading reading;
    bool opened = false;
    const bool whole = ReadHistoryRecords(
        session, fileName,
        [&](const HistoryRecord& record) {
            ++reading.linesRead;
            if (eachRecord) eachRecord(record);
        },
        &opened, &reading.damagedLines);
    reading.state = !opened ? HistoryState::Unreadable : whole ? HistoryState::Whole : HistoryState::Damaged;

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
                  {"", WhichLines(reading.damagedLines, FileNameOnDisk(fileName)), WhatIsShown(reading.damagedLines),
                   " The file itself is left as it is.", ""});
    return true;
}

}  // namespace tarvelin
