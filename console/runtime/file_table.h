// SPDX-License-Identifier: GPL-3.0-or-later
// The running program's open files, by channel.
#pragma once

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <string>

#include "console/console.h"

namespace tarvelin {

constexpr int kMaxChannels = 15;

struct OpenChannel {
    bool open = false;
    FileMode mode = FileMode::Input;
    int fd = -1;
    std::string path;
    int recordLength = 128;
    long position = 1;      // Binary and Random: 1-based byte position of the next read or write
    bool readOnly = false;  // Binary and Random opened for reading only: writing was refused
    bool written = false;   // data went out since the open: synced by FlushAllFiles
    // Input: bytes read from the file and not yet taken by ReadField.
    std::string readAhead;
    size_t readAheadAt = 0;
};

struct FileTable {
    std::array<OpenChannel, kMaxChannels + 1> channels;  // index 0 unused
};

// Closes every open channel without a safe point or an error (a program that
// ends or is detached); `sync` first makes written data reach the disk. Returns
// the first errno met, 0 when none.
inline int CloseChannels(FileTable& table, bool sync) {
    int firstErrno = 0;
    for (OpenChannel& channel : table.channels) {
        if (!channel.open) continue;
        if (sync && channel.written && fsync(channel.fd) != 0 && firstErrno == 0) firstErrno = errno;
        if (close(channel.fd) != 0 && firstErrno == 0) firstErrno = errno;
        channel = OpenChannel{};
    }
    return firstErrno;
}

}  // namespace tarvelin
