// SPDX-License-Identifier: GPL-3.0-or-later
// Drills that could not be stored by the time the program ended: written
// beside their history file, and stored at that user's next start, each once.
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/paths.h"
#include "results/notice_box.h"
#include "results/results.h"
#include "results/user_files.h"

namespace tarvelin {
namespace {

constexpr size_t kBoxWidth = 68;
// Above the past-scores notice, where the list stood: its key goes on.
constexpr int kBoxTop = 4;

std::string RecoveryFileName(std::string_view historyFileName) {
    return CompanionFileName(historyFileName, "PTS.unstored");
}

// The line as the history file holds it.
std::string LineOf(const UnstoredDrill& drill) {
    return "\"" + drill.userName + "\",\"" + drill.dateText + "\",\"" + drill.timeText + "\"," +
           std::to_string(drill.settings.words) + "," + std::to_string(drill.settings.choices) + "," +
           std::to_string(drill.settings.readingSpeedWpm) + "," + std::to_string(drill.perfectScore) + "," +
           std::to_string(drill.score) + "\r\n";
}

UnstoredDrill DrillOf(const std::string& historyFileName, const HistoryRecord& record) {
    auto whole = [](double value) { return static_cast<int>(value); };
    return UnstoredDrill{
        historyFileName,
        record.userName,
        record.date,
        record.time,
        DrillSettings{static_cast<int16_t>(whole(record.words)), static_cast<int16_t>(whole(record.choices)),
                      static_cast<int16_t>(whole(record.readingSpeedWpm))},
        static_cast<int32_t>(record.perfectScore),
        static_cast<int16_t>(whole(record.score))};
}

// The readable lines of a file of history lines, as lines.
std::vector<std::string> LinesIn(std::string_view fileName) {
    std::vector<std::string> lines;
    SessionState scratch;
    ReadHistoryRecords(scratch, fileName,
                       [&](const HistoryRecord& record) { lines.push_back(LineOf(DrillOf({}, record))); });
    return lines;
}

}  // namespace

void KeepUnstoredDrillsForNextStart(SessionState& session) {
    std::map<std::string, std::vector<const UnstoredDrill*>> byFile;
    for (const UnstoredDrill& drill : session.unstoredDrills) byFile[drill.historyFileName].push_back(&drill);
    for (const auto& [historyFileName, drills] : byFile) {
        const std::string recovery = RecoveryFileName(historyFileName);
        std::string text = ReadWholeFile(recovery).value_or("");
        if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
        bool added = false;
        for (const UnstoredDrill* drill : drills) {
            const std::string line = LineOf(*drill);
            if (text.find(line) != std::string::npos) continue;  // kept there by an earlier end
            text += line;
            added = true;
        }
        if (added) ReplaceWholeFile(recovery, text);
    }
}

void StoreDrillsKeptFromLastTime(SessionState& session) {
    const std::string& historyFileName = session.historyFileName;
    if (historyFileName.empty()) return;
    const std::string recovery = RecoveryFileName(historyFileName);
    if (access(recovery.c_str(), F_OK) != 0) return;

    // A line already in the history file was stored before the recovery file
    // could be removed (an end cut short): it is not stored twice.
    std::map<std::string, int> stored;
    for (const std::string& line : LinesIn(historyFileName)) ++stored[line];
    // Nor is one kept in the session already (a restart that could not start).
    std::map<std::string, int> keptAlready;
    for (const UnstoredDrill& drill : session.unstoredDrills) {
        if (drill.historyFileName == historyFileName) ++keptAlready[LineOf(drill)];
    }
    size_t found = 0;
    SessionState scratch;
    ReadHistoryRecords(scratch, recovery, [&](const HistoryRecord& record) {
        UnstoredDrill drill = DrillOf(historyFileName, record);
        int& already = stored[LineOf(drill)];
        if (already > 0) {
            --already;
            return;
        }
        ++found;
        int& kept = keptAlready[LineOf(drill)];
        if (kept > 0) {
            --kept;
            return;
        }
        session.unstoredDrills.push_back(std::move(drill));
    });
    const int failure = StoreUnstoredDrills(session);
    const bool allStored =
        std::none_of(session.unstoredDrills.begin(), session.unstoredDrills.end(),
                     [&](const UnstoredDrill& drill) { return drill.historyFileName == historyFileName; });
    if (allStored) unlink(recovery.c_str());
    if (found == 0) return;

    const std::string file = ResolvePath(historyFileName);
    const std::string which = found == 1
                                  ? " A drill of your last session was not stored then."
                                  : " " + std::to_string(found) + " drills of your last session were not stored then.";
    if (allStored) {
        DrawNoticeBox(
            kBoxTop, kBoxWidth,
            {"", which, std::string(found == 1 ? " It is" : " They are") + " stored in " + file + " now.", "", ""});
    } else {
        DrawNoticeBox(kBoxTop, kBoxWidth,
                      {"", which, " " + StoringFailureReason(failure),
                       " They are kept and tried again after your next drill.", ""});
    }
}

}  // namespace tarvelin
