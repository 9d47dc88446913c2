// SPDX-License-Identifier: GPL-3.0-or-later
// Names, wildcards and the error numbers of failed file-system calls.
#include "console/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <filesystem>
#include <map>

#include "console/run_work_folder.h"
#include "console/text.h"
#include "operation.h"

namespace tarvelin {
namespace {

// Turns the names a program gives, in any case and with either slash, into host paths, matches PC
// wildcards, and maps errno values to the console's error numbers. ResolvePath walks a name part
// by part and lets FindEntry choose the spelling found on disk; PlaceOfWorkingFile then has the
// last word on the result. For wildcards, SplitFolderPattern resolves only the folder,
// MatchingFiles lists the regular files in it, and RemoveMatchingFiles deletes those. The one
// state kept between calls is the folder index inside FindEntry.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// An empty folder stands for the current one, so the entry is returned bare. The check for a final
// "/" keeps the root from giving "//name".
std::string Join(const std::string& folder, std::string_view entry) {
    if (folder.empty()) return std::string(entry);
    if (folder.back() == '/') return folder + std::string(entry);
    return folder + "/" + std::string(entry);
}

// lstat does not follow links, so a link whose target is gone still counts as an existing entry.
bool Exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

// Unlike Exists, this follows links: a link to a folder is a folder here.
bool IsFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The entries of one folder by their lowered names, each with its first spelling
// in sort order. Kept while the folder is unchanged, so that looking up many names
// of another case (the listing's capitals, say) reads a large folder once, not once
// a name.
struct FolderIndex {
    dev_t device = 0;
    ino_t inode = 0;
    // The folder's modification time, which moves when an entry is added, removed or renamed.
    timespec changed{};
    std::map<std::string, std::string> entries;
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// `status` must be taken before the folder is read: a change made during the reading then normally
// shows as a newer time at the next lookup. If the folder can't be read, the index holds just the
// entries reached before the error.
void ReadFolderIndex(const std::string& folder, const struct stat& status, FolderIndex& index) {
    index = FolderIndex{status.st_dev, status.st_ino, status.st_mtim, {}};
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string entry = it->path().filename().string();
        auto [place, added] = index.entries.emplace(Lowered(entry), entry);
        // Directory order is arbitrary, so the smallest spelling by bytes wins: of "Readme" and
        // "README" the index keeps "README", whichever comes first.
        if (!added && entry < place->second) place->second = entry;
    }
}

// The entry of `folder` that `component` names: the exact spelling if it exists,
// else the first of any case, else the component as given.
std::string FindEntry(const std::string& folder, std::string_view component) {
    if (Exists(Join(folder, component))) return std::string(component);
    static FolderIndex index;
    // stat fails on an empty path, so the current folder needs its explicit name.
    const std::string where = folder.empty() ? "." : folder;
    struct stat status {};
    if (stat(where.c_str(), &status) != 0) return std::string(component);
    const bool current = index.device == status.st_dev && index.inode == status.st_ino &&
                         SameTime(index.changed, status.st_mtim);
    // This result counts only if the index is current; the test below checks that first.
    auto found = index.entries.find(Lowered(component));
    // A name not found, or found but gone, may be younger than the index.
    if (!current || found == index.entries.end() || !Exists(Join(folder, found->second))) {
        ReadFolderIndex(where, status, index);
        // Reading the index replaced its map, so the earlier iterator is no longer valid and the
        // name is looked up again.
        found = index.entries.find(Lowered(component));
    }
    return found == index.entries.end() ? std::string(component) : found->second;
}

// One part (name or extension) of a PC wildcard match.
bool PartMatches(std::string_view pattern, std::string_view part) {
    // `at` counts the characters of the part matched so far.
    size_t at = 0;
    for (char p : pattern) {
        // "*" takes the rest of the part, and whatever follows it in the pattern is ignored: "A*B"
        // matches "AXYZ".
        if (p == '*') return true;
        if (p == '?') {
            if (at < part.size()) ++at;  // "?" also matches the end of the part
            continue;
        }
        if (at >= part.size() || Lower(p) != Lower(part[at])) return false;
        ++at;
    }
    return at == part.size();
}

// "a.tar.gz" gives "a.tar" and "gz". A name without a dot has an empty extension, just like one
// that ends in a dot.
std::pair<std::string_view, std::string_view> SplitAtLastDot(std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

// The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool HasWildcards(std::string_view name) { return name.find_first_of("?*") != std::string_view::npos; }

bool IsPlainFileName(std::string_view name) {
    // ".." is refused anywhere in the name, so "a..b" fails too.
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, code page bytes above 127 would be negative and pass for control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        return IsSeparator(c) || u < 32 || u == 127;
    });
}

// The path grows one component at a time, each looked up in the folder resolved so far. With an
// existing DATA folder, "data\..\x" goes from "DATA" to "." and ends as "x", or as the spelling of
// x found on disk. `climbsAboveRoot` may be null.
std::string ResolvePath(std::string_view name, bool* climbsAboveRoot) {
    std::string resolved = (!name.empty() && IsSeparator(name.front())) ? "/" : "";
    if (climbsAboveRoot != nullptr) *climbsAboveRoot = false;
    size_t start = 0;
    // "<=" admits one last empty component, which is skipped like those between doubled
    // separators; an empty name resolves to an empty path before the final step.
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        std::string_view component = name.substr(start, end - start);
        if (component == "..") {
            // By name: the folder above is the one this path came down from,
            // never the parent of a link's target.
            if (resolved.empty() || resolved == ".") resolved = CurrentFolder();
            if (resolved == "/") {
                // The path stays at the root and the climb is only reported.
                if (climbsAboveRoot != nullptr) *climbsAboveRoot = true;
            } else {
                resolved = FolderOf(resolved);
            }
        } else if (component == ".") {
            if (resolved.empty()) resolved = ".";
        } else if (!component.empty()) {
            // A leading "." is dropped once a name follows, so "./a" becomes "a".
            resolved = Join(resolved == "." ? std::string() : resolved, FindEntry(resolved, component));
        }
        start = end + 1;
    }
    return PlaceOfWorkingFile(resolved);
}

std::string CurrentFolder() {
    // $PWD names the folder by the way it was reached, as long as it still
    // names this folder and holds no "." or ".." to take through a link.
    struct stat here {};
    struct stat named {};
    const char* pwd = std::getenv("PWD");
    // PWD is only an inherited variable and may be stale, so device and inode must show that it
    // names the current folder.
    if (pwd != nullptr && pwd[0] == '/' && stat(".", &here) == 0 && stat(pwd, &named) == 0 &&
        here.st_dev == named.st_dev && here.st_ino == named.st_ino) {
        std::string_view path(pwd);
        const bool plain = path.find("/./") == std::string_view::npos && path.find("/../") == std::string_view::npos &&
                           !path.ends_with("/.") && !path.ends_with("/..");
        // A final "/" is cut so that FolderOf finds the parent; the root keeps its own.
        if (plain) return std::string(path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path);
    }
    std::error_code error;
    std::string physical = std::filesystem::current_path(error).string();
    return error ? std::string(".") : physical;
}

std::string AbsoluteByName(const std::string& resolvedPath) {
    if (!resolvedPath.empty() && resolvedPath.front() == '/') return resolvedPath;
    const std::string here = CurrentFolder();
    return resolvedPath.empty() || resolvedPath == "." ? here : Join(here, resolvedPath);
}

// Works on the text alone: "a/b" gives "a", "b" gives ".", "/b" gives "/".
std::string FolderOf(const std::string& resolvedPath) {
    size_t slash = resolvedPath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return resolvedPath.substr(0, slash);
}

// Name and extension are matched apart, so "*.*" also takes "README", while "*" alone takes only
// names with an empty extension.
bool MatchesPattern(std::string_view pattern, std::string_view fileName) {
    auto [patternName, patternExtension] = SplitAtLastDot(pattern);
    auto [name, extension] = SplitAtLastDot(fileName);
    return PartMatches(patternName, name) && PartMatches(patternExtension, extension);
}

FolderPattern SplitFolderPattern(std::string_view pathPattern) {
    size_t last = pathPattern.find_last_of("\\/");
    // The part after the last separator stays as typed, since a pattern names no entry to look up.
    if (last == std::string_view::npos) return {".", std::string(pathPattern)};
    std::string folder = last == 0 ? "/" : ResolvePath(pathPattern.substr(0, last));
    return {folder, std::string(pathPattern.substr(last + 1))};
}

// When `error` is set the list may be incomplete, so callers test it before using the names.
std::vector<std::string> MatchingFiles(const FolderPattern& where, std::error_code& error) {
    std::vector<std::string> names;
    error.clear();
    for (std::filesystem::directory_iterator it(where.folder, error), end; !error && it != end; it.increment(error)) {
        std::string entry = it->path().filename().string();
        std::error_code ignored;
        // An entry that can't be examined is left out without ending the listing.
        if (it->is_regular_file(ignored) && MatchesPattern(where.pattern, entry)) names.push_back(entry);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        auto lowered = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(), Lower);
            return s;
        };
        std::string la = lowered(a), lb = lowered(b);
        // Names that differ only in case fall back to byte order, which keeps the result the same
        // on every file system.
        return la != lb ? la < lb : a < b;
    });
    return names;
}

int ErrorForErrno(int errnoValue, const std::string& path) {
    switch (errnoValue) {
        // ENOENT does not tell whether the file or its folder is missing, so the parent is
        // checked: "DATA/x" without a DATA folder is a path error.
        case ENOENT: return IsFolder(FolderOf(path)) ? kFileNotFound : kPathNotFound;
        case ENOTDIR:
        case ELOOP: return kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: return kPermissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kDiskFull;
        case EEXIST: return kFileAlreadyExists;
        case EMFILE:
        case ENFILE: return kTooManyFiles;
        case EIO: return kDeviceIoError;
        case EXDEV: return kRenameAcrossDisks;
        case ENAMETOOLONG: return kBadFileName;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return kDiskNotReady;
        default:  // EISDIR, ENOTEMPTY, EBUSY, EINVAL ...
            return kPathFileAccessError;
    }
}

// Returns 0 when every match was deleted, else an error number. The names are collected first, so
// deleting does not disturb the directory reading.
int RemoveMatchingFiles(std::string_view pathPattern) {
    FolderPattern where = SplitFolderPattern(pathPattern);
    std::error_code error;
    std::vector<std::string> names = MatchingFiles(where, error);
    if (error) {
        // Here it is the folder itself that is missing; ErrorForErrno would look at its parent and
        // could answer kFileNotFound.
        bool missing = error.value() == ENOENT || error.value() == ENOTDIR;
        return missing ? kPathNotFound : ErrorForErrno(error.value(), where.folder);
    }
    if (names.empty()) return kFileNotFound;
    int firstError = 0;
    for (const std::string& name : names) {
        std::string path = Join(where.folder, name);
        // A failure does not stop the loop: the remaining files are still deleted, and the first
        // error is the one returned.
        if (unlink(path.c_str()) != 0 && firstError == 0) firstError = ErrorForErrno(errno, path);
    }
    return firstError;
}

}  // namespace tarvelin
