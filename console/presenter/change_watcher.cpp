/*
 * A thread sleeps on the machine's change counter and turns one change per request into a readable
 * eventfd. WatchForChange arms it with the value last shown; once the counter differs, the thread
 * disarms itself and writes the eventfd, which TakeChangeReady drains. StopChangeWatcher must run
 * before the watcher is destroyed, as the thread holds a reference to it.
 */
#include "change_watcher.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "console/machine/futex.h"

namespace tarvelin {
namespace {

void Watch(ChangeWatcher& w) {
    for (;;) {
        w.armed.wait(0);
        if (w.stopping.load() != 0) return;
        const uint32_t shown = w.shown.load();
        while (w.block->changes.load() == shown && w.stopping.load() == 0) SleepUntilChange(*w.block, shown);
        if (w.stopping.load() != 0) return;
        // Disarmed before the write: a presenter woken by it can ask again at once, where the
        // other order could ignore that request as already armed.
        w.armed.store(0);
        const uint64_t one = 1;
        while (write(w.ready, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace

void StartChangeWatcher(ChangeWatcher& watcher, MachineBlock& block) {
    watcher.block = &block;
    watcher.ready = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (watcher.ready < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    watcher.thread = std::thread(Watch, std::ref(watcher));
    pthread_setname_np(watcher.thread.native_handle(), "tarvelin-watch");  // to tell it apart in /proc
}

void WatchForChange(ChangeWatcher& watcher, uint32_t shown) {
    if (watcher.armed.load() != 0) return;
    // Stored before arming, since the thread reads it once armed.
    watcher.shown.store(shown);
    watcher.armed.store(1);
    watcher.armed.notify_one();
}

void TakeChangeReady(ChangeWatcher& watcher) {
    uint64_t count = 0;
    while (read(watcher.ready, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

void StopChangeWatcher(ChangeWatcher& watcher) {
    if (!watcher.thread.joinable()) return;
    // Set before arming, so the woken thread finds it.
    watcher.stopping.store(1);
    watcher.armed.store(1);
    watcher.armed.notify_one();
    // A change, not a bare wake: a watcher about to sleep then does not.
    AnnounceChange(*watcher.block);
    watcher.thread.join();
    close(watcher.ready);
    watcher.ready = -1;
}

}  // namespace tarvelin
