// SPDX-License-Identifier: GPL-3.0-or-later
// The class report: one table over the users' folders a teacher names, read
// without waiting for a run that holds a folder and without writing a thing in
// it; a file that cannot be read whole is named in the row's last column.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarvelin {

struct ReportRequest {
    std::vector<std::filesystem::path> folders;  // program folders, scores folders, or folders of them
    bool byWord = false;                         // the class-by-word table instead of one row per user
    std::optional<double> below;                 // only the users whose last or average percentage is below it
    bool byteOrderMark = false;
    long today = 0;  // a day number of the word memory's calendar
};

// The scores folders the named folders stand for, each once, in the order named
// (the folders of a folder of folders in name order).
std::vector<std::filesystem::path> ScoresFolders(const std::vector<std::filesystem::path>& named);

// The history files of a scores folder ("Usr" and five digits, ".PTS", in any
// case), in name order.
std::vector<std::filesystem::path> HistoryFilesIn(const std::filesystem::path& scores);

// The report in CSV, UTF-8.
std::string ClassReport(const ReportRequest& request);

// `tarvelin report [--words] [--below PERCENT] [--output FILE] [--bom] [FOLDER ...]`:
// the exit status, 2 for a bad option or an output that cannot be written.
int RunReportCommand(const std::vector<std::string>& arguments, const std::optional<std::filesystem::path>& ownFolder,
                     std::ostream& out, std::ostream& errors);

}  // namespace tarvelin
