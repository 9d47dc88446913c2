// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder's lock, taken once per run and inherited by its programs.
#include "console/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "console/paths.h"

namespace tarvelin {
namespace {

// The descriptor the environment names, when it is open on `lockPath` itself;
// a number left over from elsewhere, or open on another folder's lock, is not ours.
int InheritedLockFd(const std::string& lockPath) {
    const char* named = std::getenv(kFolderLockEnvironmentVariable);
    if (named == nullptr || *named == '\0') return -1;
    char* end = nullptr;
    long fd = std::strtol(named, &end, 10);
    if (*end != '\0' || fd < 0 || fd > INT_MAX) return -1;
    struct stat held {};
    struct stat onDisk {};
    if (fstat(static_cast<int>(fd), &held) != 0 || stat(lockPath.c_str(), &onDisk) != 0) return -1;
    if (!S_ISREG(held.st_mode) || held.st_dev != onDisk.st_dev || held.st_ino != onDisk.st_ino) return -1;
    return static_cast<int>(fd);
}

// Opened for inheritance: no O_CLOEXEC. Read-only will do where writing is refused.
int OpenLockFile(const std::string& lockPath) {
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
    if (fd < 0) fd = open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW);
    return fd;
}

}  // namespace

bool ClaimProgramFolder(std::string_view programFolder) {
    // ".." by name: from a scores that is a link, the folder it is found in.
    const std::string lockPath = ResolvePath(programFolder) + "/" + std::string(kFolderLockFileName);
    const int inherited = InheritedLockFd(lockPath);
    const int fd = inherited >= 0 ? inherited : OpenLockFile(lockPath);
    if (fd < 0) return true;
    // On the descriptor that already holds the lock this changes nothing; on a
    // fresh one it fails while any other run holds it.
    int locked;
    do locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        if (fd != inherited) close(fd);
        return !heldElsewhere;
    }
    fcntl(fd, F_SETFD, 0);  // an inherited descriptor may have come with close-on-exec set
    setenv(kFolderLockEnvironmentVariable, std::to_string(fd).c_str(), 1);
    return true;
}

}  // namespace tarvelin
