// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder made or updated from the programs of a build or an installation.
#include "install/program_folder_update.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "console/folder_lock.h"
#include "console/text.h"

extern char** environ;

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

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

// Runs `strip` on `source` into `target`, so that only the stripped program is
// ever written (a tenth of the size). False where strip is missing or does not
// know the file: the caller copies it as it is.
bool StripInto(const fs::path& source, const fs::path& target) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string from = source.string();
    std::string to = target.string();
    char strip[] = "strip";
    char option[] = "--strip-debug";
    char output[] = "-o";
    char endOfOptions[] = "--";
    char* argv[] = {strip, option, output, to.data(), endOfOptions, from.data(), nullptr};
    pid_t child = -1;
    int status = -1;
    if (posix_spawnp(&child, strip, &actions, nullptr, argv, environ) == 0) {
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return status == 0;
}

// Copies `source` into the open `out`; a short write is taken up where it
// stopped. 0, or the errno of the failure.
int CopyInto(const fs::path& source, int out) {
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    std::vector<char> buffer(1 << 16);
    int failure = 0;
    for (;;) {
        const ssize_t got = read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            failure = got < 0 ? errno : 0;
            break;
        }
        for (ssize_t written = 0; written < got && failure == 0;) {
            const ssize_t put = write(out, buffer.data() + written, static_cast<size_t>(got - written));
            if (put > 0) written += put;
            else if (put < 0 && errno != EINTR) failure = errno;
            else if (put == 0) failure = EIO;
        }
        if (failure != 0) break;
    }
    close(in);
    return failure;
}

enum class FileKind { kProgram, kData };

// One file of the folder that is to change: made beside its target first, put
// in place only once every file of the update has been made.
struct Change {
    fs::path source;
    fs::path target;
    fs::path temporary;
};

struct Update {
    const fs::path& programs;
    const fs::path& folder;
    ProgramPlacement placement;
    std::ostream& errors;
    std::vector<std::string> missing;
    std::vector<Change> changes;
    bool failed = false;
};

// Nanoseconds of the last change: a file put in carries its source's, so an
// unchanged source is recognised without reading either file.
int64_t ModifiedNanos(const struct stat& status) {
    return static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// Whether `target` already is what `source` would make of it: the link to it
// (programs of an installation), or a file with its time (and, for data, its size).
bool UpToDate(const Update& update, const fs::path& source, const fs::path& target, FileKind kind) {
    struct stat from {};
    struct stat to {};
    if (lstat(target.c_str(), &to) != 0 || stat(source.c_str(), &from) != 0) return false;
    if (kind == FileKind::kProgram && update.placement == ProgramPlacement::kLink) {
        std::error_code error;
        return S_ISLNK(to.st_mode) && fs::read_symlink(target, error) == source;
    }
    if (!S_ISREG(to.st_mode) || ModifiedNanos(from) != ModifiedNanos(to)) return false;
    return kind == FileKind::kProgram || from.st_size == to.st_size;
}

// A name for a new entry beside `target`, free at this moment; the folder's
// lock keeps other updates away.
fs::path TemporaryBeside(const fs::path& target) {
    std::string name = (target.parent_path() / ".tarvelin-install.XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) return {};
    close(fd);
    return name;
}

// Makes the new file (or link) of one change beside its target. 0, or the errno.
int Prepare(const Update& update, Change& change, FileKind kind) {
    change.temporary = TemporaryBeside(change.target);
    if (change.temporary.empty()) return errno;
    if (kind == FileKind::kProgram && update.placement == ProgramPlacement::kLink) {
        unlink(change.temporary.c_str());
        return symlink(change.source.c_str(), change.temporary.c_str()) == 0 ? 0 : errno;
    }
    if (kind == FileKind::kProgram && StripInto(change.source, change.temporary)) {
        // strip writes its output afresh: it still needs the mode and the time.
    } else {
        const int out = open(change.temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0) return errno;
        int failure = CopyInto(change.source, out);
        if (failure == 0 && fsync(out) != 0) failure = errno;
        if (close(out) != 0 && failure == 0) failure = errno;
        if (failure != 0) return failure;
    }
    struct stat from {};
    if (stat(change.source.c_str(), &from) != 0) return errno;
    if (chmod(change.temporary.c_str(), kind == FileKind::kProgram ? 0755 : 0644) != 0) return errno;
    const struct timespec times[2] = {from.st_atim, from.st_mtim};
    return utimensat(AT_FDCWD, change.temporary.c_str(), times, 0) == 0 ? 0 : errno;
}

// Notes `source` for `target` unless the target is up to date already.
void Plan(Update& update, const fs::path& source, const fs::path& target, FileKind kind) {
    if (update.failed || UpToDate(update, source, target, kind)) return;
    Change change{source, target, {}};
    if (const int failure = Prepare(update, change, kind); failure != 0) {
        if (!change.temporary.empty()) unlink(change.temporary.c_str());
        update.errors << "tarvelin: cannot write " << target.string() << ": " << std::strerror(failure) << "\n";
        update.failed = true;
        return;
    }
    update.changes.push_back(change);
}

// Where a program may lie in the program folder: a folder and a name.
struct Place {
    fs::path folder;
    std::string name;
};

// Replaces the program `name` at each of its places that holds it; a fresh
// install uses the last place.
void PutProgram(Update& update, const std::string& name, const std::vector<Place>& places) {
    fs::path source = FindNoCase(update.programs, name);
    if (source.empty()) {
        update.missing.push_back(name);
        return;
    }
    // A link leads to the installed program by a path that holds wherever the
    // link is renamed to.
    std::error_code error;
    if (update.placement == ProgramPlacement::kLink) source = fs::absolute(source, error).lexically_normal();
    bool placed = false;
    for (const Place& place : places) {
        const fs::path found = FindNoCase(place.folder, place.name);
        if (found.empty()) continue;
        Plan(update, source, found, FileKind::kProgram);
        placed = true;
    }
    if (!placed) Plan(update, source, places.back().folder / places.back().name, FileKind::kProgram);
}

// Data files go in next to whatever spelling of their name the folder has.
int PutData(Update& update, const fs::path& from, const fs::path& to, bool (*wanted)(const std::string& name)) {
    int count = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(error) || !wanted(name)) continue;
        const fs::path found = FindNoCase(to, name);
        Plan(update, entry.path(), found.empty() ? to / name : found, FileKind::kData);
        ++count;
    }
    return count;
}

// Puts every prepared change in place; on a failure before that, takes every
// prepared file away again, so the folder stays as it was.
void Finish(Update& update) {
    for (Change& change : update.changes) {
        if (!update.failed && rename(change.temporary.c_str(), change.target.c_str()) == 0) continue;
        if (!update.failed) {
            update.errors << "tarvelin: cannot write " << change.target.string() << ": " << std::strerror(errno)
                          << "\n";
            update.failed = true;
        }
        unlink(change.temporary.c_str());
    }
}

bool IsDocument(const std::string& name) {
    const std::string lowered = Lowered(name);
    return lowered.rfind("qv-doc.", 0) == 0 && lowered != "qv-doc.exe";
}

bool AnyFile(const std::string&) { return true; }

// The lists folder is made once, with the example list in it; from then on it
// is the user's, and an update leaves it alone. True when it was made now.
bool PutFirstLists(Update& update, const fs::path& programs, const fs::path& folder) {
    if (!FindNoCase(folder, "lists").empty()) return false;
    std::error_code error;
    fs::create_directory(folder / "lists", error);
    if (error) {
        update.errors << "tarvelin: cannot make " << (folder / "lists").string() << ": " << error.message() << "\n";
        return false;
    }
    PutData(update, programs / "lists", folder / "lists", AnyFile);
    return true;
}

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

FolderUpdateResult UpdateProgramFolder(const fs::path& programs, const fs::path& folder, ProgramPlacement placement,
                                       std::ostream& errors) {
    std::error_code error;
    if (!fs::is_directory(programs, error)) {
        errors << "tarvelin: no programs in " << programs.string() << "\n";
        return {FolderUpdate::kFailed, {}};
    }
    const bool freshFolder = !fs::exists(folder, error);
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

    Update update{programs, folder, placement, errors, {}, {}};
    fs::path scores = FindNoCase(folder, "scores");
    const bool freshScores = scores.empty();
    if (freshScores) {
        scores = folder / "scores";
        fs::create_directory(scores, error);
        if (error) {
            errors << "tarvelin: cannot make " << scores.string() << ": " << error.message() << "\n";
            update.failed = true;
        }
    }
    bool freshLists = false;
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
        freshLists = PutFirstLists(update, programs, folder);
    }
    Finish(update);
    if (lock >= 0) close(lock);

    for (const std::string& name : update.missing) {
        errors << "tarvelin: not in " << programs.string() << ", not put in: " << name << "\n";
    }
    if (update.failed) {
        // A first install that could not finish leaves nothing behind.
        if (freshLists) fs::remove(folder / "lists", error);
        if (freshScores) fs::remove(scores, error);
        if (freshFolder) fs::remove(folder, error);
        errors << "tarvelin: " << folder.string() << (freshFolder ? " was not made" : " is left as it was") << "\n";
        return {FolderUpdate::kFailed, {}};
    }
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
