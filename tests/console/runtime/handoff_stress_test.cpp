// SPDX-License-Identifier: GPL-3.0-or-later
// The two hand-offs between the presenter and the program, run thousands of
// times with the other side's step landing at random moments (delays injected
// between the steps of each protocol): a key pushed while the program goes to
// sleep for one, and a change made while the presenter goes to sleep for it.
// A lost wake-up shows as a side still asleep with its event waiting.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "console/console.h"
#include "console/machine/change_notice.h"
#include "console/machine/machine_link.h"
#include "console/waiting.h"

namespace tarvelin {
namespace {

constexpr int kRounds = 3000;

// A delay of 0 to about 40 microseconds, spun, yielded or slept.
struct Jitter {
    uint32_t state;
    void operator()() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const uint32_t micros = state % 40;
        if (micros < 10) return;
        if (micros < 20) {
            std::this_thread::yield();
        } else if (micros < 30) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros - 20);
            while (std::chrono::steady_clock::now() < until) {
            }
        } else {
            usleep(micros - 30);
        }
    }
};

class Handoff : public ::testing::Test {
protected:
    void SetUp() override {
        machine_ = CreateHostedMachine();
        link_ = MakeHostedLink(*machine_.block);
        AttachMachine(*link_);
    }
    void TearDown() override {
        DetachMachine();
        munmap(machine_.block, sizeof(MachineBlock));
        close(machine_.fd);
        if (machine_.changeNotice >= 0) close(machine_.changeNotice);
        unsetenv(kChangeNoticeEnvironmentVariable);
    }
    HostedMachine machine_{};
    std::unique_ptr<MachineLink> link_;
};

// The presenter's side pushes each key a random moment after the program said
// it is about to wait, so that keys land before, inside and after the steps of
// the wait (the keys taken, the futex's word read, the sleep). A key that finds
// the program asleep without waking it is waited for in vain.
TEST_F(Handoff, EveryKeyPushedWakesTheWaitingProgram) {
    std::atomic<int> aboutToWait{0}, received{0};
    std::atomic<int> stuck{0};
    std::thread typist([&] {
        Jitter jitter{12345};
        for (int key = 1; key <= kRounds; ++key) {
            while (aboutToWait.load() < key) std::this_thread::yield();
            jitter();
            ASSERT_TRUE(PushKeyEvent(*machine_.block, KeyEvent{30, 0, 'a', 0}));
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (received.load() < key && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
            if (received.load() < key) {
                ++stuck;
                PushKeyEvent(*machine_.block, KeyEvent{30, 0, 'b', 0});  // wakes it, to go on
            }
        }
    });
    Jitter jitter{777};
    for (int key = 1; key <= kRounds; ++key) {
        if (key % 3 == 0) SleepSeconds(0.0001);  // a wait that ends by its time, not by the key
        aboutToWait.store(key);
        jitter();
        KeyPress got = WaitForKeyPress();
        if (got == KeyPress::Typed('b')) got = WaitForKeyPress();
        EXPECT_EQ(got, KeyPress::Typed('a'));
        received.store(key);
    }
    typist.join();
    EXPECT_EQ(stuck.load(), 0) << "keys that found the program asleep and did not wake it";
}

// The program's side announces each change a random moment after the
// presenter drew the last one, so that changes land before, inside and after
// the presenter's watch, its look at the counter and its poll. A change that
// finds the presenter asleep without writing the notice leaves it asleep.
TEST_F(Handoff, EveryChangeWakesTheWatchingPresenter) {
    const int notice = CreateChangeNotice();
    machine_.changeNotice = notice;
    MachineBlock& block = *machine_.block;
    // Read before the program's side starts: its first change may come at once.
    const uint32_t first = block.changes.load();
    const uint32_t last = first + kRounds;
    std::atomic<uint32_t> drawn{first};
    std::thread program([&] {
        Jitter jitter{4242};
        for (int change = 1; change <= kRounds; ++change) {
            while (block.changes.load() != drawn.load()) std::this_thread::yield();
            jitter();
            AnnounceChange(block, notice);
        }
    });
    Jitter jitter{99};
    int stuck = 0;
    uint32_t shown = first;
    while (shown != last) {
        if (block.changes.load() != shown) {
            shown = block.changes.load();  // drawn
            drawn.store(shown);
            continue;
        }
        jitter();
        if (WatchForChange(block, shown)) continue;
        jitter();
        pollfd fd{notice, POLLIN, 0};
        if (poll(&fd, 1, 2000) == 1) {
            TakeChangeNotice(notice);
        } else if (block.changes.load() != shown) {
            ++stuck;  // asleep for 2 s with a change to draw
        }
    }
    program.join();
    EXPECT_EQ(stuck, 0) << "changes that found the presenter asleep and did not wake it";
}

}  // namespace
}  // namespace tarvelin
