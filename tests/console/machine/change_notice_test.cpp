// SPDX-License-Identifier: GPL-3.0-or-later
// The notice of a change between a program and its presenter: written once for
// a burst of changes and only while the presenter watches, kept across a
// program started in place, and never taken from a descriptor that is not it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "console/machine/change_notice.h"

namespace tarvelin {
namespace {

// The zero timeout makes poll return at once, so this tells whether a notice is waiting now and
// never blocks the test.
bool Readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, 0) == 1;
}

struct NoticeFixture : ::testing::Test {
    void SetUp() override {
        block = std::make_unique<MachineBlock>();
        InitialiseMachineBlock(*block);
        notice = CreateChangeNotice();
    }
    void TearDown() override {
        // Without this the variable could still name a descriptor number that the next line
        // closes.
        unsetenv(kChangeNoticeEnvironmentVariable);
        close(notice);
    }
    std::unique_ptr<MachineBlock> block;
    int notice = -1;
};

TEST_F(NoticeFixture, ABurstWhileWatchedIsWrittenOnceAndNothingElseIs) {
    EXPECT_EQ(fcntl(notice, F_GETFD) & FD_CLOEXEC, 0) << "a program started in place would draw unseen";
    AnnounceChange(*block, notice);
    EXPECT_FALSE(Readable(notice)) << "nobody watched";

    // The count the watcher has already seen. It is passed again at the end of the test, after
    // four more announcements, where the mismatch must make WatchForChange return true.
    const uint32_t shown = block->changes.load();
    EXPECT_FALSE(WatchForChange(*block, shown));
    for (int i = 0; i < 3; ++i) AnnounceChange(*block, notice);
    ASSERT_TRUE(Readable(notice));
    // Reading an eventfd yields the sum of the values written and resets it to zero. A sum of 1
    // therefore shows that three announcements made one write, and the reset lets the next check
    // see only new writes.
    uint64_t writes = 0;
    ASSERT_EQ(read(notice, &writes, sizeof writes), static_cast<ssize_t>(sizeof writes));
    EXPECT_EQ(writes, 1u);

    AnnounceChange(*block, notice);
    EXPECT_FALSE(Readable(notice)) << "the burst took the watch";
    EXPECT_TRUE(WatchForChange(*block, shown)) << "a change made before the watch means no sleep";
    TakeChangeNotice(notice);
}

TEST_F(NoticeFixture, AProgramWithoutTheNoticeLeavesTheWatchToOneWithIt) {
    EXPECT_FALSE(WatchForChange(*block, block->changes.load()));
    // With -1 there is nowhere to write, so this call must leave the watch set; if it cleared it,
    // the next announcement would stay silent and the watcher would miss both changes.
    AnnounceChange(*block, -1);
    AnnounceChange(*block, notice);
    EXPECT_TRUE(Readable(notice));
    TakeChangeNotice(notice);
    EXPECT_FALSE(Readable(notice));
}

TEST_F(NoticeFixture, OnlyTheEventfdTheEnvironmentNamesIsJoined) {
    EXPECT_EQ(JoinChangeNotice(), notice);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // Gives a well-formed number that was open a moment ago but no longer names a descriptor.
    const int closed = dup(pipeEnds[0]);
    close(closed);
    const struct {
        std::string named;
        const char* why;
    } strangers[] = {
        {"", "named empty"},
        {std::to_string(pipeEnds[1]), "a pipe"},
        {std::to_string(closed), "closed"},
        {"nonsense", "not a number"},
    };
    for (const auto& stranger : strangers) {
        // The final 1 overwrites the value left by the previous round.
        setenv(kChangeNoticeEnvironmentVariable, stranger.named.c_str(), 1);
        EXPECT_EQ(JoinChangeNotice(), -1) << stranger.why;
    }
    // Unset differs from the empty string tried above: getenv gives null for it.
    unsetenv(kChangeNoticeEnvironmentVariable);
    EXPECT_EQ(JoinChangeNotice(), -1) << "named nowhere";
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

}  // namespace
}  // namespace tarvelin
