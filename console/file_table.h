// The running program's open files, by channel.
#pragma once

#include <array>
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
    long position = 1;  // 1-based byte position of the next read or write
};

struct FileTable {
    std::array<OpenChannel, kMaxChannels + 1> channels;  // index 0 unused
};

}  // namespace tarvelin
