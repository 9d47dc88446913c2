// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/machine/change_notice.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace tarvelin {

int CreateChangeNotice() {
    const int notice = eventfd(0, EFD_NONBLOCK);  // not close-on-exec: a program started in place keeps it
    if (notice < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    setenv(kChangeNoticeEnvironmentVariable, std::to_string(notice).c_str(), 1);
    return notice;
}

int JoinChangeNotice() {
    const char* named = std::getenv(kChangeNoticeEnvironmentVariable);
    if (named == nullptr || *named == '\0') return -1;
    const int notice = std::atoi(named);
    // A descriptor that is not the notice (closed on the way, reused since)
    // must never be written to.
    char target[64] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(notice);
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0 || std::string(target, static_cast<size_t>(length)) != "anon_inode:[eventfd]") return -1;
    return notice;
}

// Both sides use sequentially consistent order: either the program sees the
// presenter's watch and writes, or the presenter sees the new count and does
// not sleep.
void AnnounceChange(MachineBlock& block, int notice) {
    block.changes.fetch_add(1, std::memory_order_seq_cst);
    if (notice < 0) return;
    if (block.changeWatched.load(std::memory_order_seq_cst) != 0 &&
        block.changeWatched.exchange(0, std::memory_order_seq_cst) != 0) {
        const uint64_t one = 1;
        while (write(notice, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
}

bool WatchForChange(MachineBlock& block, uint32_t shown) {
    block.changeWatched.store(1, std::memory_order_seq_cst);
    return block.changes.load(std::memory_order_seq_cst) != shown;
}

void TakeChangeNotice(int notice) {
    uint64_t count = 0;
    while (read(notice, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

}  // namespace tarvelin
