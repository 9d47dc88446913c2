// SPDX-License-Identifier: GPL-3.0-or-later
// The listing of "dir": the layout a PC's directory command writes, which the
// user directory reads back by column (name 1-8, extension 10-12, size 14-22,
// date and time 28-43).
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "command/command.h"
#include "console/paths.h"

namespace tarvelin {
namespace {

// Compares plain ASCII ranges, so the locale has no say. Blanks, commas, dots and bytes outside
// ASCII are refused, which keeps a listed name in one unbroken column.
bool IsNameCharacter(char c) {
    static constexpr std::string_view kSigns = "!#$%&'()-@^_`{}~";
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kSigns.find(c) != std::string_view::npos;
}

// A name that fits eight characters, a dot and three: only such names are listed.
bool FitsEightThree(std::string_view name, std::string& base, std::string& extension) {
    // Splits at the first dot, so a second dot lands in the extension and fails the character
    // check: "a.b.c" gives "a" and "b.c" and is refused. ".profile" is refused for its empty base.
    // Both outputs are overwritten even when the result is false.
    size_t dot = name.find('.');
    base = std::string(name.substr(0, dot));
    extension = dot == std::string_view::npos ? "" : std::string(name.substr(dot + 1));
    auto valid = [](const std::string& part) { return std::all_of(part.begin(), part.end(), IsNameCharacter); };
    if (base.empty() || base.size() > 8 || extension.size() > 3 || !valid(base) || !valid(extension)) return false;
    auto upper = [](std::string& part) {
        for (char& c : part) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
    };
    upper(base);
    upper(extension);
    return true;
}

// "mm-dd-yyyy hh:mm": 16 characters.
std::string DateTimeText(time_t when) {
    std::tm local{};
    // tm_mon counts from 0 and tm_year from 1900, so 0 and 124 print as 01 and 2024.
    localtime_r(&when, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                  local.tm_hour, local.tm_min);
    return text;
}

std::string FolderHeading(const std::string& folder) {
    std::error_code error;
    std::string shown = std::filesystem::absolute(folder, error).lexically_normal().string();
    if (error) shown = folder;
    // Normalising keeps a trailing slash, which is dropped here except for the root, where it is
    // the whole name.
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    // A comma would split the heading into fields for a reader of the listing.
    std::replace(shown.begin(), shown.end(), ',', '_');
    return " Directory of " + shown;
}

}  // namespace

std::vector<std::string> DirectoryListing(std::string_view pattern) {
    std::string wanted(pattern.empty() ? "*.*" : pattern);
    std::error_code error;
    // A bare folder name lists what is in the folder; without this step it would be taken as a
    // file name and get ".*" below.
    if (!HasWildcards(wanted) && std::filesystem::is_directory(ResolvePath(wanted), error)) wanted += "\\*.*";
    FolderPattern where = SplitFolderPattern(wanted);
    if (where.pattern.empty()) where.pattern = "*.*";
    if (where.pattern.find('.') == std::string::npos) where.pattern += ".*";  // "dir NAME" lists NAME.*

    std::vector<std::string> lines = {"", FolderHeading(where.folder), ""};
    std::vector<std::string> names = MatchingFiles(where, error);
    if (error) {
        lines.push_back("Path not found");
        return lines;
    }
    int files = 0;
    long long bytes = 0;
    for (const std::string& name : names) {
        std::string base, extension;
        struct stat status {};
        std::string path = where.folder + "/" + name;
        // A file that vanished after the names were collected fails stat and is skipped, so it
        // counts in neither total.
        if (!FitsEightThree(name, base, extension) || stat(path.c_str(), &status) != 0) continue;
        char line[96];
        // The widths make the columns: name 1-8, a blank, extension 10-12, a blank, size
        // right-aligned in 14-22, five blanks, date from 28. Changing one moves all that follow.
        std::snprintf(line, sizeof line, "%-8s %-3s %9lld     %s", base.c_str(), extension.c_str(),
                      static_cast<long long>(status.st_size), DateTimeText(status.st_mtime).c_str());
        lines.push_back(line);
        ++files;
        bytes += status.st_size;
    }
    // Also reached when files matched but none had a listable name; the totals are then left out.
    if (files == 0) {
        lines.push_back("File not found");
        return lines;
    }
    char totals[96];
    std::snprintf(totals, sizeof totals, "%9d file(s) %14lld bytes", files, bytes);
    lines.push_back(totals);
    struct statvfs disk {};
    if (statvfs(where.folder.c_str(), &disk) == 0) {
        // Free space is blocks times block size, widened before multiplying: 1000 blocks of 4096
        // give 4096000. The line is omitted if statvfs fails.
        std::snprintf(totals, sizeof totals, "%24llu bytes free",
                      static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize);
        lines.push_back(totals);
    }
    return lines;
}

}  // namespace tarvelin
