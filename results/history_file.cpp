// SPDX-License-Identifier: GPL-3.0-or-later
// The user's history file: the name a new user's file gets, its creation, one
// line appended per drill, and the records read back.
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <unordered_set>

#include "console/console.h"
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

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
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

int16_t AsInt16(double value) {
    if (!(value >= -32768 && value <= 32767)) return 0;
    return static_cast<int16_t>(std::nearbyint(value));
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

void AppendHistoryRecord(SessionState& session, const DrillProgress& progress) {
    AppendHistoryLine(FinishedDrill(session, progress));
}

bool ReadHistoryRecords(SessionState& session, std::string_view fileName,
                        const std::function<void(const HistoryRecord&)>& eachRecord, bool* opened) {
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
    while (!EndOfFile(channel) && failure == 0) {
        HistoryRecord record;
        record.userName = ReadField(channel, FieldKind::Text).text;
        record.date = ReadField(channel, FieldKind::Text).text;
        record.time = ReadField(channel, FieldKind::Text).text;
        record.words = ReadField(channel, FieldKind::Number).number;
        record.choices = ReadField(channel, FieldKind::Number).number;
        record.readingSpeedWpm = ReadField(channel, FieldKind::Number).number;
        record.perfectScore = ReadField(channel, FieldKind::Number).number;
        record.score = ReadField(channel, FieldKind::Number).number;
        if (failure != 0) {
            whole = false;
            break;
        }
        // The reading speed stays the drill's own; the rest follows the record.
        session.userName = record.userName;
        session.dateText = record.date;
        session.timeText = record.time;
        session.settings.words = AsInt16(record.words);
        session.settings.choices = AsInt16(record.choices);
        session.perfectScore = static_cast<int32_t>(
            std::fabs(record.perfectScore) < 2147483647.0 ? std::nearbyint(record.perfectScore) : 0);
        if (eachRecord) {
            OnError(nullptr);
            eachRecord(record);
            OnError(noteFailure);
        }
    }
    if (failure != 0) whole = false;
    CloseFile(channel);
    OnError(nullptr);
    return whole;
}

}  // namespace tarvelin
