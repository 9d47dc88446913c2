// SPDX-License-Identifier: GPL-3.0-or-later
// The class report's rows: a user's drills from the history file, the words
// from the memory beside it, and what could not be read.
#include "reports/class_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "console/text.h"
#include "results/csv_text.h"
#include "results/history_text.h"
#include "results/word_memory.h"
#include "wordlists/code_page.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

// A history file is a few kilobytes a year of daily drills.
constexpr uintmax_t kLargestHistoryFile = 16u << 20;

// Matches without regard to case by lowering only the entry's name, so `name` must be passed in
// lower case. A plain file of that name does not count. The first match in directory order is
// returned, and an empty path when there is none or the folder cannot be opened.
fs::path ChildNoCase(const fs::path& folder, const std::string& name) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (Lowered(entry.path().filename().string()) == name && entry.is_directory(error)) return entry.path();
    }
    return {};
}

// The 12 characters are "usr" (3), five more, and ".pts" (4). HistoryFilesIn applies the same
// test, and the two must change together, or ScoresFolders would accept a folder that then yields
// no files.
bool HoldsHistoryFiles(const fs::path& folder) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = Lowered(entry.path().filename().string());
        if (name.size() == 12 && name.starts_with("usr") && name.ends_with(".pts")) return true;
    }
    return false;
}

// The whole file, read without a lock: a run that appends meanwhile leaves at
// most a last line cut short, which is told as such.
std::optional<std::string> ReadFileText(const fs::path& file, std::string& problem) {
    // O_NOFOLLOW makes a symbolic link in the file's place an error, and O_NONBLOCK keeps the open
    // from waiting if the name turns out to be a pipe with no writer.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal has failed only for the moment and is tried again. Any
        // other failure is noted in `problem` and ends the loop.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) problem = std::strerror(errno);
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
        // Checked after each piece, so memory use passes the 16 MiB limit by one buffer of 8192
        // bytes at most.
        if (text.size() > kLargestHistoryFile) {
            problem = "it is too large to be a history file";
            break;
        }
    }
    close(fd);
    // Failures inside the loop break rather than return, so that the descriptor is closed first.
    // `problem` then tells the outcomes apart, which is why the caller must pass it in empty.
    if (!problem.empty()) return std::nullopt;
    return text;
}

// A negative value means "no percentage" and becomes an empty cell, so that it is not mistaken for
// a score of 0.
std::string Number(long value) { return value < 0 ? std::string() : std::to_string(value); }

// One user's finished cells, with two percentages kept as numbers as well because ClassReport
// filters on them. In both, -1 stands for a user without a rated drill.
struct UserRow {
    std::vector<std::string> fields;
    long lastPercent = -1;
    double averagePercent = -1;
};

// Gives a row even when nothing could be read: each failure becomes a sentence in the last cell
// instead of stopping the report. Besides returning the row it adds this user's words to `words`,
// which gathers the by-word table over all calls.
UserRow RowOf(const fs::path& programFolder, const fs::path& historyFile, long today,
              std::map<std::string, std::array<int, 3>>& words) {
    UserRow row;
    std::vector<std::string> problems;
    std::string problem;
    const std::optional<std::string> text = ReadFileText(historyFile, problem);
    const std::string fileName = historyFile.filename().string();
    HistoryText history;
    if (!text) {
        problems.push_back(fileName + " cannot be read: " + problem);
    } else {
        history = ReadHistoryText(*text);
        if (history.damagedLine > 0) {
            problems.push_back(fileName + " line " + std::to_string(history.damagedLine) + " cannot be read (" +
                               history.damage + "); the drills before it are counted");
        }
    }
    long best = -1;
    double total = 0;
    int percentages = 0;
    for (const StoredDrill& drill : history.drills) {
        const long percent = DrillPercentage(drill);
        // A drill with a negative percentage still counts in the number of drills and in the
        // dates, but not in the best, last or average. The last percentage can therefore come from
        // an earlier drill than the last date.
        if (percent < 0) continue;
        best = std::max(best, percent);
        total += static_cast<double>(percent);
        ++percentages;
        row.lastPercent = percent;
    }
    // Kept unrounded for the filter; only the cell is rounded. Percentages of 70 and 85 average
    // 77.5, which is compared as 77.5 and shown as 78.
    if (percentages > 0) row.averagePercent = total / percentages;

    const WordMemory memory = ReadUserMemory(historyFile.string(), today);
    const std::string memoryName = fs::path(MemoryFileName(historyFile.string())).filename().string();
    const std::string trouble = WordMemoryTrouble(memory, memoryName);
    if (!trouble.empty()) problems.push_back(trouble);
    const MemoryCounts counts = CountWords(memory, today);
    int missed = 0;
    for (const RememberedWord& word : memory.words) {
        // The key is converted from code page 437 because the report is UTF-8. The first user to
        // have a word creates its tally, with all three counts at zero; they are met, missed and
        // due, in that order.
        std::array<int, 3>& tally = words[FromCodePage437(word.headword)];
        ++tally[0];
        if (word.missed) ++tally[1];
        if (IsDue(word, today)) ++tally[2];
        if (word.missed) ++missed;
    }

    // The name comes from the last drill in the file, so a name that changed over time shows in
    // its latest form.
    const std::string name = history.drills.empty() ? std::string() : history.drills.back().userName;
    std::string joined;
    for (const std::string& p : problems) joined += (joined.empty() ? "" : "; ") + p;
    // These fourteen cells must stay in the order of the headings that ClassReport writes.
    row.fields = {name,
                  programFolder.string(),
                  fileName,
                  std::to_string(history.drills.size()),
                  history.drills.empty() ? "" : IsoDate(history.drills.front().date),
                  history.drills.empty() ? "" : IsoDate(history.drills.back().date),
                  Number(row.lastPercent),
                  Number(best),
                  percentages > 0 ? Number(std::lround(row.averagePercent)) : "",
                  std::to_string(counts.seen),
                  std::to_string(counts.known),
                  std::to_string(counts.due),
                  std::to_string(missed),
                  joined};
    return row;
}

}  // namespace

std::vector<fs::path> HistoryFilesIn(const fs::path& scores) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(scores, error)) {
        const std::string name = Lowered(entry.path().filename().string());
        if (name.size() == 12 && name.starts_with("usr") && name.ends_with(".pts")) files.push_back(entry.path());
    }
    // Directory order is not specified, so sorting is what makes two reports over the same folders
    // list users alike.
    std::sort(files.begin(), files.end());
    return files;
}

// Each named folder is tried in three ways, and the first that fits wins: it has a scores folder
// inside, it holds history files itself, or the folders directly inside it have scores folders. A
// folder that fits none adds nothing.
std::vector<fs::path> ScoresFolders(const std::vector<fs::path>& named) {
    std::vector<fs::path> found;
    auto add = [&found](const fs::path& folder) {
        // Paths are made absolute and normalised before they are compared, so "class/a" and
        // "class/./a" count once. This works on the text of the path alone; symbolic links are not
        // resolved.
        const fs::path normal = fs::absolute(folder).lexically_normal();
        if (std::find(found.begin(), found.end(), normal) == found.end()) found.push_back(normal);
    };
    for (const fs::path& folder : named) {
        if (const fs::path scores = ChildNoCase(folder, "scores"); !scores.empty()) {
            add(scores);
        } else if (HoldsHistoryFiles(folder)) {
            add(folder);
        } else {
            std::vector<fs::path> inside;
            std::error_code error;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
                if (!entry.is_directory(error)) continue;
                if (const fs::path below = ChildNoCase(entry.path(), "scores"); !below.empty()) inside.push_back(below);
            }
            // Sorted on their own before being added, so that the folders found here follow name
            // order while the named folders keep the order they were given in.
            std::sort(inside.begin(), inside.end());
            for (const fs::path& below : inside) add(below);
        }
    }
    return found;
}

// Both tables come from the same walk over the files, since RowOf fills `words` while it makes a
// row. The by-word table can be written only after the last file has been read; the user rows are
// then dropped.
std::string ClassReport(const ReportRequest& request) {
    std::string csv = request.byteOrderMark ? "\xEF\xBB\xBF" : "";
    std::map<std::string, std::array<int, 3>> words;
    std::string rows;
    for (const fs::path& scores : ScoresFolders(request.folders)) {
        // A scores folder's own name says nothing; the program folder above it does.
        const fs::path programFolder = Lowered(scores.filename().string()) == "scores" ? scores.parent_path() : scores;
        for (const fs::path& file : HistoryFilesIn(scores)) {
            std::error_code error;
            // When the size cannot be found, file_size returns the largest possible value, not 0.
            // Such a file still reaches RowOf and is named in the problems column.
            if (fs::file_size(file, error) == 0) continue;  // a user who has not finished a drill yet
            const UserRow row = RowOf(programFolder, file, request.today, words);
            if (request.below) {
                // Either figure below the limit is enough, and equality is not below. With a limit
                // of 70, a last drill of 80 and an average of 69.5 keep the row; 70 and 70 drop
                // it. A user without percentages is dropped too.
                const bool lastBelow = row.lastPercent >= 0 && static_cast<double>(row.lastPercent) < *request.below;
                const bool averageBelow = row.averagePercent >= 0 && row.averagePercent < *request.below;
                if (!lastBelow && !averageBelow) continue;
            }
            rows += CsvRow(row.fields);
        }
    }
    if (request.byWord) {
        csv += CsvRow({"word", "students who met it", "students who missed it", "students who have it due"});
        for (const auto& [word, tally] : words) {
            csv += CsvRow({word, std::to_string(tally[0]), std::to_string(tally[1]), std::to_string(tally[2])});
        }
        return csv;
    }
    csv += CsvRow({"name", "folder", "history file", "drills", "first drill", "last drill", "last percentage",
                   "best percentage", "average percentage", "words seen", "words known", "words due",
                   "words missed now", "problems"});
    return csv + rows;
}

// Options are checked in full before any folder is read, so a bad one ends the command with status
// 2 and no output.
int RunReportCommand(const std::vector<std::string>& arguments, const std::optional<fs::path>& ownFolder,
                     std::ostream& out, std::ostream& errors) {
    ReportRequest request;
    std::string output;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--words") {
            request.byWord = true;
        } else if (argument == "--bom") {
            request.byteOrderMark = true;
        } else if (argument == "--below" || argument == "--output") {
            if (i + 1 == arguments.size()) {
                errors << "tarvelin report: " << argument << " needs a value\n";
                return 2;
            }
            // Advancing `i` here consumes the value, so the loop does not take it for an option or
            // a folder.
            const std::string& value = arguments[++i];
            if (argument == "--output") {
                output = value;
                continue;
            }
            char* end = nullptr;
            const double percent = std::strtod(value.c_str(), &end);
            // The whole value must be a number: "70%" is refused because strtod stops at the
            // percent sign. The empty value needs its own test, since there the end pointer
            // already stands on the terminator.
            if (value.empty() || *end != '\0' || percent < 0 || percent > 100) {
                errors << "tarvelin report: --below takes a percentage from 0 to 100, not " << value << "\n";
                return 2;
            }
            request.below = percent;
        } else if (argument.starts_with("-")) {
            errors << "tarvelin report: unknown option " << argument << " (see tarvelin --help)\n";
            return 2;
        } else {
            request.folders.emplace_back(argument);
        }
    }
    if (request.folders.empty()) {
        if (!ownFolder) {
            errors << "tarvelin report: name the folders (neither HOME nor TARVELIN_HOME is set)\n";
            return 2;
        }
        request.folders.push_back(*ownFolder);
    }
    for (const fs::path& folder : request.folders) {
        std::error_code error;
        // A missing folder only earns a message. The report goes on with the others, and the exit
        // status does not change.
        if (!fs::is_directory(folder, error)) errors << "tarvelin report: no folder " << folder.string() << "\n";
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    // DayNumber is given the date as month-day-year, the form this format must keep.
    std::strftime(date, sizeof date, "%m-%d-%Y", &local);
    request.today = DayNumber(date);
    const std::string csv = ClassReport(request);
    if (output.empty()) {
        out << csv;
        return out ? 0 : 2;
    }
    // Written whole beside its place, then put there: a report half written is never left.
    const std::string scratch = output + "~";
    {
        // Binary mode keeps the CR LF row ends as they are. The enclosing block closes the file
        // before the rename, and the flush brings out a full disk while the old report is still in
        // place.
        std::ofstream file(scratch, std::ios::binary | std::ios::trunc);
        file << csv;
        if (!file.flush()) {
            errors << "tarvelin report: cannot write " << output << "\n";
            std::remove(scratch.c_str());
            return 2;
        }
    }
    if (std::rename(scratch.c_str(), output.c_str()) != 0) {
        errors << "tarvelin report: cannot write " << output << ": " << std::strerror(errno) << "\n";
        std::remove(scratch.c_str());
        return 2;
    }
    return 0;
}

}  // namespace tarvelin
