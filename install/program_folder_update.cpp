// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder made or updated from the programs of a build or an installation.
#include "install/program_folder_update.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "console/folder_lock.h"

extern char** environ;

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The entry of `folder` named `name` in any case, the exact spelling first; empty if none.
fs::path FindNoCase(const fs::path& folder, const std::string& name) {
    std::error_code error;
    if (fs::exists(folder / name, error)) return folder / name;
    const std::string wanted = Lowered(name);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (Lowered(entry.path().filename().string()) == wanted) return entry.path();
    }
    return {};
}

// Drops the debug information of `file`, nine tenths of a program's size. Where
// strip is missing, or does not know the file, the file stays as it is.
void StripDebugInformation(const fs::path& file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string path = file.string();
    char strip[] = "strip";
    char option[] = "--strip-debug";
    char endOfOptions[] = "--";
    char* argv[] = {strip, option, endOfOptions, path.data(), nullptr};
    pid_t child = -1;
    if (posix_spawnp(&child, strip, &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

enum class FileKind { kProgram, kData };

struct Update {
    const fs::path& programs;
    const fs::path& folder;
    std::ostream& errors;
    std::vector<std::string> missing;
    bool failed = false;
};

// Puts `source` at `target` through a new file and a rename, so that a program
// still running from the old file goes on undisturbed.
void Put(Update& update, const fs::path& source, const fs::path& target, FileKind kind) {
    std::string temporary = (target.parent_path() / ".tarvelin-install.XXXXXX").string();
    const int fd = mkstemp(temporary.data());
    std::error_code error;
    if (fd < 0) {
        error.assign(errno, std::generic_category());
    } else {
        close(fd);
        fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error);
        if (!error && kind == FileKind::kProgram) StripDebugInformation(temporary);
        const fs::perms mode = kind == FileKind::kProgram ? fs::perms(0755) : fs::perms(0644);
        if (!error) fs::permissions(temporary, mode, error);
        if (!error) fs::rename(temporary, target, error);
    }
    if (error) {
        if (fd >= 0) unlink(temporary.c_str());
        update.errors << "tarvelin: cannot write " << target.string() << ": " << error.message() << "\n";
        update.failed = true;
    }
}

// Where a program may lie in the program folder: a folder and a name.
struct Place {
    fs::path folder;
    std::string name;
};

// Replaces the program `name` at each of its places that holds it; a fresh
// install uses the last place.
void PutProgram(Update& update, const std::string& name, const std::vector<Place>& places) {
    const fs::path source = FindNoCase(update.programs, name);
    if (source.empty()) {
        update.missing.push_back(name);
        return;
    }
    bool placed = false;
    for (const Place& place : places) {
        const fs::path found = FindNoCase(place.folder, place.name);
        if (found.empty()) continue;
        Put(update, source, found, FileKind::kProgram);
        placed = true;
    }
    if (!placed) Put(update, source, places.back().folder / places.back().name, FileKind::kProgram);
}

// Data files go in next to whatever spelling of their name the folder has.
int PutData(Update& update, const fs::path& from, const fs::path& to, bool (*wanted)(const std::string& name)) {
    int count = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(error) || !wanted(name)) continue;
        const fs::path found = FindNoCase(to, name);
        Put(update, entry.path(), found.empty() ? to / name : found, FileKind::kData);
        ++count;
    }
    return count;
}

bool IsDocument(const std::string& name) {
    const std::string lowered = Lowered(name);
    return lowered.rfind("qv-doc.", 0) == 0 && lowered != "qv-doc.exe";
}

bool AnyFile(const std::string&) { return true; }

// The lock a run of Tarvelin holds on the folder, taken for the time of the
// update so that no run starts on half-replaced files; -1 where there is no lock
// file (no run has been there yet) or it cannot be opened. `inUse` tells that a
// run holds it now.
int LockFolder(const fs::path& folder, bool& inUse) {
    inUse = false;
    const fs::path lockPath = FindNoCase(folder, std::string(kFolderLockFileName));
    if (lockPath.empty()) return -1;
    const int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    int locked;
    do locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        inUse = errno == EWOULDBLOCK;
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FolderUpdateResult UpdateProgramFolder(const fs::path& programs, const fs::path& folder, std::ostream& errors) {
    std::error_code error;
    if (!fs::is_directory(programs, error)) {
        errors << "tarvelin: no programs in " << programs.string() << "\n";
        return {FolderUpdate::kFailed, {}};
    }
    fs::create_directories(folder, error);
    if (error) {
        errors << "tarvelin: cannot make " << folder.string() << ": " << error.message() << "\n";
        return {FolderUpdate::kFailed, {}};
    }
    bool inUse = false;
    const int lock = LockFolder(folder, inUse);
    if (inUse) {
        errors << "tarvelin: Tarvelin is running from " << folder.string() << "; end it there first\n";
        return {FolderUpdate::kFolderInUse, {}};
    }

    Update update{programs, folder, errors, {}};
    fs::path scores = FindNoCase(folder, "scores");
    if (scores.empty()) {
        scores = folder / "scores";
        fs::create_directory(scores, error);
        if (error) {
            errors << "tarvelin: cannot make " << scores.string() << ": " << error.message() << "\n";
            update.failed = true;
        }
    }
    if (!update.failed) {
        PutProgram(update, "qvq.exe", {{folder, "qvq.exe"}});
        PutProgram(update, "lexbld_9.exe", {{folder, "lexbld_9.exe"}, {folder, "qv-rwrds.{e}"}});
        PutProgram(update, "lexbld10.exe", {{folder, "lexbld10.exe"}, {folder, "qv-bldbl.{e}"}});
        PutProgram(update, "tarvelin.exe", {{folder, "tarvelin.exe"}, {folder, "qv-exec.{e}"}});
        PutProgram(update, "fla.exe", {{scores, "fla.exe"}, {folder, "qv-flash.{e}"}});
        PutProgram(update, "qv-doc.exe", {{folder, "qv-doc.exe"}});
        if (PutData(update, programs, folder, IsDocument) == 0) update.missing.push_back("the document of qv-doc.exe");
        if (PutData(update, programs / "scores", scores, AnyFile) == 0)
            update.missing.push_back("the prepared screens");
    }
    if (lock >= 0) close(lock);

    for (const std::string& name : update.missing) {
        errors << "tarvelin: not in " << programs.string() << ", not put in: " << name << "\n";
    }
    if (update.failed) return {FolderUpdate::kFailed, {}};
    const fs::path launcher = FindNoCase(folder, "qvq.exe");
    if (launcher.empty()) {
        errors << "tarvelin: there is no qvq.exe to start\n";
        return {FolderUpdate::kNoLauncher, {}};
    }
    return {FolderUpdate::kDone, launcher};
}

std::optional<fs::path> UserProgramFolder() {
    // Set but empty counts as not set; a relative data home is not one (XDG).
    auto variable = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    };
    if (std::string home = variable("TARVELIN_HOME"); !home.empty()) return fs::path(home);
    if (std::string data = variable("XDG_DATA_HOME"); !data.empty() && data.front() == '/') {
        return fs::path(data) / "tarvelin";
    }
    if (std::string home = variable("HOME"); !home.empty()) return fs::path(home) / ".local" / "share" / "tarvelin";
    return std::nullopt;
}

}  // namespace tarvelin
