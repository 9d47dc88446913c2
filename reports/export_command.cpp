// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/export_command.h"

#include <ctime>

#include "console/text.h"
#include "reports/class_report.h"
#include "results/history_text.h"
#include "results/user_files.h"
#include "results/word_export.h"
#include "results/word_memory.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

// The history file whose last drill carries the name, compared in capitals.
fs::path HistoryFileOf(const fs::path& scores, const std::string& userName) {
    // Files are tried in name order and the first match wins. Only the last drill's name counts,
    // so a name the user had earlier does not find the file. A file that cannot be read is treated
    // as empty text and passed over.
    for (const fs::path& file : HistoryFilesIn(scores)) {
        const HistoryText history = ReadHistoryText(ReadWholeFile(file.string()).value_or(""));
        if (!history.drills.empty() && UpperCase(history.drills.back().userName) == UpperCase(userName)) return file;
    }
    return {};
}

}  // namespace

// With --stdout one format goes to the stream; otherwise ExportUserFiles writes the files and
// their paths are printed. A --folder replaces the user's own folder, and when an option is
// repeated the last value holds.
int RunExportCommand(const std::vector<std::string>& arguments, const std::optional<fs::path>& ownFolder,
                     std::ostream& out, std::ostream& errors) {
    std::string user, format = "tsv";
    std::optional<fs::path> folder = ownFolder;
    bool toOutput = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--stdout") {
            toOutput = true;
            continue;
        }
        // An option that stands last has no value to take, fails this test and drops to the error
        // below.
        if ((argument == "--user" || argument == "--folder" || argument == "--format") && i + 1 < arguments.size()) {
            const std::string& value = arguments[++i];
            if (argument == "--user") user = value;
            if (argument == "--folder") folder = fs::path(value);
            if (argument == "--format") format = value;
            continue;
        }
        errors << "tarvelin export: " << (argument.starts_with("--") ? "no value for " : "unknown option ") << argument
               << " (see tarvelin --help)\n";
        return 2;
    }
    if (user.empty() || (format != "tsv" && format != "csv")) {
        errors << "tarvelin export: needs --user NAME; --format is tsv or csv\n";
        return 2;
    }
    if (!folder) {
        errors << "tarvelin export: name the folder with --folder (neither HOME nor TARVELIN_HOME is set)\n";
        return 2;
    }
    // One folder can stand for several scores folders; only the first of them is searched. If
    // there is none, the empty path leads to the same "no user" message and status 1.
    const std::vector<fs::path> scores = ScoresFolders({*folder});
    const fs::path history = scores.empty() ? fs::path() : HistoryFileOf(scores.front(), user);
    if (history.empty()) {
        errors << "tarvelin export: no user " << user << " in " << folder->string() << "\n";
        return 1;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The same day in two forms: `iso` goes to ExportUserFiles, and `us` is what DayNumber turns
    // into the day that decides which words are due.
    char iso[16], us[16];
    std::strftime(iso, sizeof iso, "%Y-%m-%d", &local);
    std::strftime(us, sizeof us, "%m-%d-%Y", &local);
    const long today = DayNumber(us);
    if (toOutput) {
        if (format == "tsv") {
            out << WordsForFlashcards(ReadUserMemory(history.string(), today), today);
        } else {
            out << HistoryAsCsv(ReadWholeFile(history.string()).value_or(""));
        }
        return out ? 0 : 2;
    }
    // The exports folder is placed beside the scores folder, not inside it.
    const fs::path programFolder = scores.front().parent_path();
    const ExportedFiles files =
        ExportUserFiles((programFolder / "exports").string(), history.string(), user, iso, today);
    if (!files.problem.empty()) {
        errors << "tarvelin export: " << files.problem << "\n";
        return 2;
    }
    // Printed one to a line, and only once no problem was reported.
    out << files.words << "\n" << files.history << "\n";
    return 0;
}

}  // namespace tarvelin
