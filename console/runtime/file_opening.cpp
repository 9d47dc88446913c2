// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file at a name, never through a link.
#include "file_opening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "operation.h"
#include "console/paths.h"

namespace tarvelin {

int OpenAtName(const std::string& path, int flags, AtTheName rule, int& error) {
    struct stat standing {};
    const bool found = lstat(path.c_str(), &standing) == 0;
    const bool special = found && !S_ISREG(standing.st_mode) && !S_ISDIR(standing.st_mode);
    if (special && rule == AtTheName::Refuse) {
        error = kPathFileAccessError;
        return -1;
    }
    // A file emptied here that has a second name elsewhere would be emptied there too.
    const bool sharedFile = found && S_ISREG(standing.st_mode) && standing.st_nlink > 1 && (flags & O_TRUNC) != 0;
    if (rule == AtTheName::Replace && (special || sharedFile) && unlink(path.c_str()) != 0) {
        error = ErrorForErrno(errno, path);
        return -1;
    }
    // Non-blocking only for the open itself: a pipe put there meanwhile is
    // then refused below instead of waiting for its other end.
    const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A link or a pipe that came after the look above.
        const bool cameMeanwhile = found && (errno == ELOOP || errno == ENXIO);
        error = cameMeanwhile ? kPathFileAccessError : ErrorForErrno(errno, path);
        return -1;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        error = kPathFileAccessError;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    error = 0;
    return fd;
}

}  // namespace tarvelin
