// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlists/list_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "console/text.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

// Leaving out ".log" and "~" keeps the files that WriteLog makes from being offered as lists. The
// error_code form makes an entry that cannot be examined no list instead of throwing.
bool IsList(const fs::directory_entry& entry) {
    std::error_code error;
    if (!entry.is_regular_file(error)) return false;
    const std::string name = Lowered(entry.path().filename().string());
    return !name.starts_with(".") && !name.starts_with("readme") && !name.ends_with(".log") && !name.ends_with("~");
}

// The file of the list `name`: the first, in name order, whose stem it is.
fs::path ListFile(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (IsList(entry) && Lowered(entry.path().stem().string()) == Lowered(name)) files.push_back(entry.path());
    }
    // A directory gives its entries in no set order; sorting makes the choice between "verbs.csv"
    // and "verbs.txt" the same each time (the .csv).
    std::sort(files.begin(), files.end());
    return files.empty() ? fs::path() : files.front();
}

// The account beside the list, written whole; a link in its place is replaced,
// never written through.
void WriteLog(const fs::path& folder, const WordList& list) {
    const fs::path log = folder / (list.name + ".log");
    const fs::path scratch = folder / (list.name + ".log~");
    // A scratch file left by an interrupted run would make the O_EXCL open below fail.
    unlink(scratch.c_str());
    const int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // The log is an extra: when it cannot be made, the list is still returned to the caller.
    if (fd < 0) return;
    const std::string text = WordListLog(list);
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    // The old log stays until the rename puts the complete new one in its place; a short write or
    // a failed rename removes only the scratch file.
    if (!written || rename(scratch.c_str(), log.c_str()) != 0) unlink(scratch.c_str());
}

}  // namespace

fs::path ListsFolder(const fs::path& programFolder) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(programFolder, error)) {
        if (Lowered(entry.path().filename().string()) == kListsFolderName && entry.is_directory(error)) {
            return entry.path();
        }
    }
    return {};
}

std::vector<std::string> ListNames(const fs::path& listsFolder) {
    std::vector<std::string> names;
    std::error_code error;
    if (listsFolder.empty()) return names;
    for (const fs::directory_entry& entry : fs::directory_iterator(listsFolder, error)) {
        if (!IsList(entry)) continue;
        const std::string name = entry.path().stem().string();
        // "Verbs.csv" and "verbs.txt" count as one name, because ListFile also compares stems
        // without regard to case and would find the same file for both.
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& other) { return Lowered(other) == Lowered(name); });
        if (!known && !name.empty()) names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Lowered(a) < Lowered(b); });
    return names;
}

WordList LoadNamedList(const fs::path& listsFolder, const std::string& name, const ListDictionaries& dictionaries) {
    const fs::path file = listsFolder.empty() ? fs::path() : ListFile(listsFolder, name);
    // An empty folder path, as ListsFolder gives when there is none, ends in the same refusal as
    // an unknown name, and no log is written.
    if (file.empty()) {
        WordList missing;
        missing.name = name;
        missing.refusal = "there is no such list in the lists folder";
        return missing;
    }
    WordList list = LoadWordList(file, dictionaries);
    // The file's own spelling names the log: asking for "verbs" when the file is "Verbs.csv"
    // writes "Verbs.log".
    list.name = file.stem().string();
    WriteLog(listsFolder, list);
    return list;
}

}  // namespace tarvelin
