// SPDX-License-Identifier: GPL-3.0-or-later
// Reads every history file with the Console's field reader, as the drill program
// does, and lists who it belongs to, how many drills it holds and when the last
// one was.
#include "utilities/fla/history_listing.h"

#include <algorithm>
#include <system_error>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/key_press.h"
#include "console/screen_kit.h"
#include "console/paths.h"

namespace tarvelin {
namespace {

// Sums up the history files that match a pattern and shows them as a table. SummariseHistoryFiles
// takes the files one by one through Summarise, which turns a read error into a mark on that file,
// so the rest are still listed. ShowHistoryListing draws the heads, then prints the entries at
// once or, when they outnumber kRoom, leaves them to PageThrough. Its result tells the caller
// whether a key has already ended the listing.
constexpr int kFirstListRow = 5;
constexpr int kHeadRow = 6;
constexpr int kFirstEntryRow = 8;
constexpr int kLastEntryRow = 22;
constexpr int kCountRow = 24;
constexpr int kNameColumn = 4;
constexpr int kUserColumn = 19;
constexpr int kDrillsColumn = 47;  // right-aligned in six columns
constexpr int kDateColumn = 57;
constexpr int kBackground = 1;

// The error handler throws this to give up on one file.
struct BrokenHistoryFile {};

void ReadSummary(const std::string& path, HistoryFileSummary& summary) {
    int channel = FreeChannel();
    OpenFile(path, FileMode::Input, channel);
    while (!EndOfFile(channel)) {
        std::string user = ReadField(channel, FieldKind::Text).text;
        std::string date = ReadField(channel, FieldKind::Text).text;
        std::string time = ReadField(channel, FieldKind::Text).text;
        for (int i = 0; i < 5; ++i) ReadField(channel, FieldKind::Number);
        // The summary changes only after all eight fields of a record are read, so a record that
        // fails midway leaves the count and the last date as they were. The user's name comes from
        // the first record alone.
        if (summary.drills == 0) summary.userName = user;
        ++summary.drills;
        summary.lastDrill = date + "  " + time;
    }
}

HistoryFileSummary Summarise(const FolderPattern& where, const std::string& name) {
    HistoryFileSummary summary;
    summary.fileName = name;
    // Throwing from the handler leaves the failing read at once and lands in the catch below. The
    // records counted before the failure stay in the summary.
    OnError([](int) -> ErrorResume { throw BrokenHistoryFile{}; });
    try {
        ReadSummary(where.folder == "." ? name : where.folder + "/" + name, summary);
    } catch (const BrokenHistoryFile&) {
        summary.unreadable = true;
    }
    // A throw can leave the channel open, so closing happens on both paths. The handler is
    // replaced first, because the throwing one would now raise its exception outside the try.
    // CloseAllFiles is not limited to this channel, so callers should not hold files open across
    // this call.
    OnError([](int) { return ResumeNext(); });
    CloseAllFiles();
    OnError({});
    return summary;
}

std::string Fitted(const std::string& text, size_t width) { return text.substr(0, width); }

void Print(int row, int column, int foreground, const std::string& text) {
    Locate(row, column);
    SetColour(foreground, kBackground);
    PrintText(text);
}

void PrintEntry(int row, const HistoryFileSummary& file) {
    // The width leaves one blank before the next column: 19 - 4 - 1 = 14 characters here, and 27
    // for the user's name.
    Print(row, kNameColumn, 11, Fitted(file.fileName, kUserColumn - kNameColumn - 1));
    if (!file.userName.empty()) {
        Print(row, kUserColumn, 15, Fitted(file.userName, kDrillsColumn - kUserColumn - 1));
    } else if (!file.unreadable) {
        Print(row, kUserColumn, 7, "(no drills yet)");
    }
    std::string drills = std::to_string(file.drills);
    // The last digit falls in column 52: a count of 12 starts at 47 + 6 - 2 = 51.
    Print(row, kDrillsColumn + 6 - static_cast<int>(drills.size()), 15, drills);
    if (file.unreadable) {
        Print(row, kDateColumn, 12, "(unreadable)");
    } else {
        Print(row, kDateColumn, 7, file.lastDrill);
    }
}

}  // namespace

std::vector<HistoryFileSummary> SummariseHistoryFiles(std::string_view pattern) {
    FolderPattern where = SplitFolderPattern(pattern);
    std::error_code error;
    std::vector<HistoryFileSummary> summaries;
    for (const std::string& name : MatchingFiles(where, error)) summaries.push_back(Summarise(where, name));
    return summaries;
}

namespace {

// Rows 8 to 22 make 15 entries.
constexpr int kRoom = kLastEntryRow - kFirstEntryRow + 1;

void PrintCount(const std::string& text) {
    Print(kCountRow, 1, 7, std::string(80, ' '));
    Print(kCountRow, kNameColumn, 7, text);
}

void PrintEntries(const std::vector<HistoryFileSummary>& files, int top) {
    for (int i = 0; i < kRoom; ++i) {
        // The whole row is blanked first, or the ends of longer entries from the previous view
        // would remain. Rows past the last file stay blank.
        Print(kFirstEntryRow + i, 1, 7, std::string(80, ' '));
        if (top + i < static_cast<int>(files.size())) PrintEntry(kFirstEntryRow + i, files[top + i]);
    }
}

std::string ShownRange(int total, int top) {
    return std::to_string(total) + " history files, " + std::to_string(top + 1) + " to " +
           std::to_string(std::min(total, top + kRoom)) + " shown.";
}

// More files than rows: the arrows, PgUp, PgDn, Home and End move through the
// list until Enter or Esc, which leave the last view for the caller's prompt.
void PageThrough(const std::vector<HistoryFileSummary>& files) {
    const int total = static_cast<int>(files.size());
    // Callers must pass more than kRoom files, so this is at least 1. With 20 files it is 5, and
    // the last view shows files 6 to 20.
    const int lastTop = total - kRoom;
    int top = 0;
    SetCursor(CursorVisibility::Hidden);
    for (;;) {
        PrintEntries(files, top);
        PrintCount(ShownRange(total, top) + "  PgUp PgDn " + kUpArrow + " " + kDownArrow + ": more   Enter: done");
        const KeyPress key = WaitForKey();
        if (key == Keys::Enter || key == Keys::Esc) break;
        top = ScrolledTop(key, top, kRoom, lastTop);
    }
    // Writes the count again without the key hints, since the keys no longer work once the loop
    // has ended.
    PrintCount(ShownRange(total, top));
    SetCursor(CursorVisibility::Visible);
}

}  // namespace

bool ShowHistoryListing(std::string_view pattern) {
    std::vector<HistoryFileSummary> files = SummariseHistoryFiles(pattern);
    for (int row = kFirstListRow; row <= kCountRow; ++row) Print(row, 1, 7, std::string(80, ' '));
    Print(kHeadRow, kNameColumn, 14, "History file");
    Print(kHeadRow, kUserColumn, 14, "User");
    Print(kHeadRow, kDrillsColumn, 14, "Drills");
    Print(kHeadRow, kDateColumn, 14, "Last drill");
    std::string rule(74, kLightHorizontal);
    Print(kHeadRow + 1, kNameColumn, 9, rule);
    Print(kLastEntryRow + 1, kNameColumn, 9, rule);

    if (files.empty()) {
        Print(kFirstEntryRow, kNameColumn, 7, "No history files match " + std::string(pattern) + ".");
        // False, because no key was taken here: the user has not ended the listing.
        return false;
    }
    if (static_cast<int>(files.size()) > kRoom) {
        PageThrough(files);
        return true;
    }
    PrintEntries(files, 0);
    Print(kCountRow, kNameColumn, 7,
          files.size() == 1 ? "1 history file." : std::to_string(files.size()) + " history files.");
    return false;
}

}  // namespace tarvelin
