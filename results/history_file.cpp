// SPDX-License-Identifier: GPL-3.0-or-later
// The user's history file: the name a new user's file gets, its creation, one
// line appended per drill, and the records read back.
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "console/console.h"
#include "console/text.h"
#include "results/results.h"

namespace tarvelin {
namespace {

constexpr int kFirstDrawnNumber = 10000;
constexpr int kDrawnNumbers = 20000;
constexpr int kFiveDigitNumbers = 100000;

std::string HistoryFileNameFor(int number) {
    std::string digits = std::to_string(number);
    digits.insert(0, 5 - digits.size(), '0');
    return "Usr" + digits + ".PTS";
}

// Every name of the current folder, upper-cased: a file counts whatever the case of its name.
std::unordered_set<std::string> NamesInCurrentFolder() {
    std::unordered_set<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(".", error), end; !error && entry != end; entry.increment(error)) {
        names.insert(UpperCase(entry->path().filename().string()));
    }
    return names;
}

// "mm-dd-yyyy" to "mm-dd-yy".
std::string ShortDate(const std::string& date) {
    if (date.size() < 10) return date;
    return date.substr(0, 6) + date.substr(8, 2);
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// Control bytes never come from the name field or the numbers: a line holding
// one was damaged (a block of NUL bytes left by a crash, say).
bool HoldsControlBytes(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < ' ' || byte == 127;
    });
}

bool FitsInt16(double value) { return std::isfinite(value) && value >= -32768.0 && value <= 32767.0; }

bool FitsInt32(double value) { return std::isfinite(value) && value >= -2147483648.0 && value <= 2147483647.0; }

// The settings are 16-bit fields; the scores are taken as wide as the perfect score.
bool NumbersFit(const HistoryRecord& record) {
    return FitsInt16(record.words) && FitsInt16(record.choices) && FitsInt16(record.readingSpeedWpm) &&
           FitsInt32(record.perfectScore) && FitsInt32(record.score);
}

// The eight fields of one line, read by the field rules; nothing when a field
// fails (`failure` is the reader's error note), one is missing, more follow,
// or a number cannot be held.
std::optional<HistoryRecord> RecordOfLine(std::string_view line, const int& failure) {
    if (HoldsControlBytes(line)) return std::nullopt;
    HistoryRecord record;
    record.userName = ReadField(line, FieldKind::Text).text;
    record.date = ReadField(line, FieldKind::Text).text;
    record.time = ReadField(line, FieldKind::Text).text;
    record.words = ReadField(line, FieldKind::Number).number;
    record.choices = ReadField(line, FieldKind::Number).number;
    record.readingSpeedWpm = ReadField(line, FieldKind::Number).number;
    record.perfectScore = ReadField(line, FieldKind::Number).number;
    record.score = ReadField(line, FieldKind::Number).number;
    if (failure != 0 || !IsBlank(line) || !NumbersFit(record)) return std::nullopt;
    return record;
}

}  // namespace

std::string ChooseNewHistoryFileName() {
    SeedRandom(SecondsSinceMidnight());
    const int drawn = static_cast<int>(RandomUnit() * kDrawnNumbers) + kFirstDrawnNumber;
    const std::unordered_set<std::string> taken = NamesInCurrentFolder();
    auto isTaken = [&](const std::string& name) { return taken.count(UpperCase(name)) > 0; };
    // A taken number gives way to the next free one: first through the rest of
    // the drawn range, then through every other five-digit number.
    for (int step = 0; step < kDrawnNumbers; ++step) {
        std::string name = HistoryFileNameFor(kFirstDrawnNumber + (drawn - kFirstDrawnNumber + step) % kDrawnNumbers);
        if (!isTaken(name)) return name;
    }
    for (int number = 0; number < kFiveDigitNumbers; ++number) {
        if (number >= kFirstDrawnNumber && number < kFirstDrawnNumber + kDrawnNumbers) continue;
        std::string name = HistoryFileNameFor(number);
        if (!isTaken(name)) return name;
    }
    return {};
}

void CreateHistoryFile(std::string_view fileName) {
    const int channel = FreeChannel();
    OpenFile(fileName, FileMode::Append, channel);
    CloseFile(channel);
}

void CheckRoomForFirstLine(std::string_view fileName) {
    const int channel = FreeChannel();
    OpenFile(fileName, FileMode::Input, channel);
    const bool empty = EndOfFile(channel);
    CloseFile(channel);
    if (!empty) return;  // a line more may fit in its last block
    struct statvfs disk {};
    if (statvfs(".", &disk) != 0) return;  // unknown: the append will tell
    // The first line of an empty file takes a block of its own.
    const fsblkcnt_t freeBlocks = geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    if (freeBlocks == 0) RaiseError(kDiskFull);
}

UnstoredDrill FinishedDrill(SessionState& session, const DrillProgress& progress) {
    session.dateText = ShortDate(DateText());
    session.timeText = TimeText().substr(0, 5);
    return UnstoredDrill{session.historyFileName, session.userName,     session.dateText, session.timeText,
                         session.settings,        session.perfectScore, progress.score};
}

void AppendHistoryLine(const UnstoredDrill& drill) {
    const int channel = FreeChannel();
    OpenFile(drill.historyFileName, FileMode::Append, channel);
    // One write, flushed to the disk: a crash loses at most this line.
    WriteFields(
        channel,
        {drill.userName, drill.dateText, drill.timeText, Number(static_cast<int>(drill.settings.words)),
         Number(static_cast<int>(drill.settings.choices)), Number(static_cast<int>(drill.settings.readingSpeedWpm)),
         Number(static_cast<long>(drill.perfectScore)), Number(static_cast<int>(drill.score))});
    CloseFile(channel);
}

bool ReadHistoryRecords(SessionState& session, std::string_view fileName,
                        const std::function<void(const HistoryRecord&)>& eachRecord, bool* opened,
                        std::vector<int>* damagedLines) {
    int failure = 0;
    auto noteFailure = [&failure](int number) {
        if (failure == 0) failure = number;
        return ResumeNext();
    };
    OnError(noteFailure);
    const int channel = FreeChannel();
    if (failure == 0) OpenFile(fileName, FileMode::Input, channel);
    if (opened) *opened = failure == 0;
    if (failure != 0) {
        OnError(nullptr);
        return false;
    }
    bool whole = true;
    int lineNumber = 0;
    while (!EndOfFile(channel) && failure == 0) {
        const std::string line = ReadLine(channel);
        if (failure != 0) break;  // the file itself cannot be read on
        ++lineNumber;
        if (IsBlank(line)) continue;  // an empty line holds no drill to lose
        std::optional<HistoryRecord> record = RecordOfLine(line, failure);
        failure = 0;
        if (!record) {
            // Only this line is lost: the drills after it still count.
            whole = false;
            if (damagedLines) damagedLines->push_back(lineNumber);
            continue;
        }
        // The reading speed stays the drill's own; the rest follows the record.
        session.userName = record->userName;
        session.dateText = record->date;
        session.timeText = record->time;
        session.settings.words = static_cast<int16_t>(std::nearbyint(record->words));
        session.settings.choices = static_cast<int16_t>(std::nearbyint(record->choices));
        session.perfectScore = static_cast<int32_t>(std::nearbyint(record->perfectScore));
        if (eachRecord) {
            OnError(nullptr);
            eachRecord(*record);
            OnError(noteFailure);
        }
    }
    if (failure != 0) whole = false;
    CloseFile(channel);
    OnError(nullptr);
    return whole;
}

}  // namespace tarvelin
