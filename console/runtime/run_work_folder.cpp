// SPDX-License-Identifier: GPL-3.0-or-later
// The run's private folder for its working files.
#include "console/run_work_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "console/paths.h"
#include "console/text.h"

namespace tarvelin {
namespace {

// The files a run makes for itself and takes away again; "scores" as well as
// every history, options and memory file are never moved.
constexpr std::string_view kWorkingFileNames[] = {"wrdbnk2.bin", "wrdfnd2.bin", "wrdbnk4.bin", "wrdfnd4.bin",
                                                  "filelist.txt"};

std::string_view LastComponent(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsWorkingFileName(std::string_view name) {
    return std::any_of(std::begin(kWorkingFileNames), std::end(kWorkingFileNames),
                       [name](std::string_view known) { return EqualNoCase(known, name); });
}

// A folder may be trusted as the run's own only when it is a real folder (not
// a link) of this user that nobody else may enter.
bool IsOwnPrivateFolder(const char* path) {
    struct stat status {};
    return path != nullptr && path[0] == '/' && lstat(path, &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

std::string MakeRunWorkFolder() {
    const char* named = std::getenv(kRunWorkFolderVariable);
    if (IsOwnPrivateFolder(named)) return named;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    pattern += "/tarvelin-run-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return {};
    setenv(kRunWorkFolderVariable, pattern.c_str(), 1);
    return pattern;
}

bool MayNotBeWritten(const std::string& folder) {
    if (access(folder.c_str(), W_OK) == 0) return false;
    return errno == EROFS || errno == EACCES || errno == EPERM;
}

}  // namespace

std::string PlaceOfWorkingFile(const std::string& resolvedPath) {
    const std::string_view name = LastComponent(resolvedPath);
    if (!IsWorkingFileName(name)) return resolvedPath;
    const std::string folder = FolderOf(resolvedPath);
    if (!EqualNoCase(LastComponent(AbsoluteByName(folder)), "scores") || !MayNotBeWritten(folder)) {
        return resolvedPath;
    }
    const std::string privateFolder = MakeRunWorkFolder();
    // One spelling there, whichever a program asks for: the folder is case-exact.
    return privateFolder.empty() ? resolvedPath : privateFolder + "/" + Lowered(name);
}

bool WorkingFilesAreElsewhere() { return IsOwnPrivateFolder(std::getenv(kRunWorkFolderVariable)); }

void RemoveRunWorkFolder() {
    const char* named = std::getenv(kRunWorkFolderVariable);
    if (!IsOwnPrivateFolder(named)) return;
    const int folder = open(named, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        for (std::string_view name : kWorkingFileNames) unlinkat(folder, std::string(name).c_str(), 0);
        close(folder);
    }
    rmdir(named);
    unsetenv(kRunWorkFolderVariable);
}

}  // namespace tarvelin
