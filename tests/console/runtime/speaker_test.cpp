// SPDX-License-Identifier: GPL-3.0-or-later
// Tone and Beep timing on the speaker queue of a simulated machine.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console/console.h"
#include "console/machine/machine_link.h"
#include "tests/console/sim_fixture.h"

namespace tarvelin {
namespace {

// Plays tones on a simulated clock and checks the records they leave in the speaker queue against
// the time at which each call returned. A tone in the foreground waits for the one before it and
// returns when its own sound begins, so the clock runs one tone behind the end of the queue. Tests
// move time on with AdvanceTo or script a key press for a later moment, which lets a trap handler
// run inside a tone's wait.
constexpr int64_t kTick = kMicrosPerTick;

class Speaker : public SimulatedConsole {
protected:
    std::vector<ToneRecord> Records() const {
        const auto& speaker = machine.block->speaker;
        // Copies the queue from its first entry, so index 0 is the first record of the test. Stops
        // are records too and count in these indexes.
        return {speaker.queue, speaker.queue + speaker.queued.load()};
    }
    int64_t Now() const { return machine.link->NowMicros(); }
    int64_t End() const { return machine.block->speaker.endMicros; }
    // Keys pressed later, to fire a trap in the middle of a wait.
    void PressAt(int64_t at, int scanCode) { machine.link->Script({{at, Key(0, scanCode)}}); }
};

TEST_F(Speaker, SilentTonesPaceOneTickEachAndNeverWaitForThemselves) {
    const int64_t t0 = Now();
    std::vector<int64_t> returnedAt;
    for (int i = 0; i < 32; ++i) {
        Tone(32767, 1);
        returnedAt.push_back(Now());
    }
    EXPECT_EQ(returnedAt[0], t0) << "the first tone returns while it sounds";
    EXPECT_EQ(returnedAt[9] - returnedAt[0], 9 * kTick) << "the tenth of ten returns nine ticks after the first";
    // The last call returned at tick 31, when its tone began; the queue itself ends one tick
    // later.
    EXPECT_EQ(End() - t0, 32 * kTick) << "32 one-tick tones take 32 ticks";
    std::vector<ToneRecord> records = Records();
    ASSERT_EQ(records.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(records[i].startMicros, t0 + i * kTick) << i;
        EXPECT_EQ(records[i].lengthMicros, kTick);
        EXPECT_EQ(records[i].frequency, 32767.0f);
        EXPECT_EQ(records[i].kind, ToneKind::Sound);
    }
}

// A sleeping sound output is woken for what it can play, never for silence.
TEST_F(Speaker, OnlyAnAudibleToneWakesTheSoundOutput) {
    std::atomic<uint32_t>& listened = machine.block->speaker.listened;
    // Set by hand to play a sleeping output: 1 means asleep, and waking it brings the value to 0.
    listened.store(1);
    Tone(32766, 1);
    Tone(32767, 1);
    EXPECT_EQ(listened.load(), 1u) << "silent tones leave it asleep";
    Tone(440, 1);
    EXPECT_EQ(listened.load(), 0u) << "woken for the tone";
}

TEST_F(Speaker, FractionalTicksAndBeep) {
    // Lengths are ticks divided by 18.2, rounded to whole microseconds: 0.15 ticks gives 8242, and
    // 9.1 ticks gives exactly half a second.
    Tone(2320, 0.3);
    Tone(1880, 0.15);
    Beep();
    Tone(32766, 9.1);
    std::vector<ToneRecord> records = Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].lengthMicros, 16484);  // 0.3 / 18.2 s
    EXPECT_EQ(records[1].startMicros, 16484);
    EXPECT_EQ(records[1].lengthMicros, 8242);
    EXPECT_EQ(records[2].frequency, 800.0f);
    EXPECT_EQ(records[2].lengthMicros, 250000);
    EXPECT_EQ(records[3].startMicros, 16484 + 8242 + 250000) << "a tone after Beep waits for the beep";
    EXPECT_EQ(records[3].lengthMicros, 500000);
}

// One way for the program to come back late after a tone. When keepsGrid is set, the next tone is
// recorded as starting at the previous tone's end, so small delays do not add up; otherwise it
// starts at the actual time.
struct LateCase {
    const char* name;
    bool busyDuringWait;  // a trap handler ran long while Tone waited; else busy between calls
    int64_t lateMicros;   // how far past the previous tone's end the program got back
    bool keepsGrid;
};

TEST_F(Speaker, LatenessKeepsTheGridUnlessTheProgramWasBusyLong) {
    const LateCase cases[] = {
        {"a late wake-up", true, 3000, true},
        {"a handler that ran for ticks", true, 3 * kTick, false},
        {"a short gap between the calls", false, 3000, true},
        {"a long gap between the calls", false, 20000, false},
    };
    DefineTrapKey(15, 0, 1);
    SetKeyTrap(15, TrapState::On);
    for (const LateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tone(1000, 2);
        const int64_t end = End();
        if (c.busyDuringWait) {
            // The handler moves the clock past the tone's end while the next Tone is still
            // waiting. The key comes one tick before that end, so the trap is sure to fall within
            // the wait.
            OnKeyTrap(15, [&] { machine.link->AdvanceTo(end + c.lateMicros); });
            PressAt(end - kTick, 1);
        } else {
            machine.link->AdvanceTo(end + c.lateMicros);
        }
        Tone(32767, 1);
        EXPECT_EQ(Now(), end + c.lateMicros);
        EXPECT_EQ(Records().back().startMicros, c.keepsGrid ? end : end + c.lateMicros);
        // Lets the last tone run out, so the next case starts with nothing sounding and its first
        // Tone does not wait.
        machine.link->AdvanceTo(End());
    }
}

TEST_F(Speaker, ToneOfATrapHandlerDuringTheWaitComesBetween) {
    DefineTrapKey(16, 0, 31);
    OnKeyTrap(16, [] { Tone(1500, 1); });
    SetKeyTrap(16, TrapState::On);
    Tone(1000, 2);
    // The first tone sounds from tick 0 to 2, so this press arrives while Tone(500, 1) waits. The
    // handler's tone takes tick 2 to 3, and the interrupted one must look at the queue's end again
    // to start at 3.
    PressAt(kTick, 31);
    Tone(500, 1);
    std::vector<ToneRecord> records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].frequency, 1500.0f);
    EXPECT_EQ(records[1].startMicros, 2 * kTick) << "the handler's tone waits for the sounding one";
    EXPECT_EQ(records[2].frequency, 500.0f);
    EXPECT_EQ(records[2].startMicros, 3 * kTick) << "and the interrupted tone waits for the handler's";
    EXPECT_EQ(Now(), 3 * kTick);
}

TEST_F(Speaker, ZeroDurationStopsTheToneNowSounding) {
    Tone(440, 0);
    EXPECT_TRUE(Records().empty()) << "nothing sounds: nothing to stop";
    Tone(440, 10);
    machine.link->AdvanceTo(2 * kTick);
    // Cuts a ten-tick tone at tick 2. The stop gets a record of its own and pulls the queue's end
    // back, so the next tone runs from tick 2 to 3.
    Tone(440, 0);
    Tone(600, 1);
    EXPECT_EQ(Now(), 2 * kTick) << "the next tone does not wait for the stopped one";
    std::vector<ToneRecord> records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].kind, ToneKind::Stop);
    EXPECT_EQ(records[1].startMicros, 2 * kTick);
    EXPECT_EQ(records[2].startMicros, 2 * kTick);
    EXPECT_EQ(End(), 3 * kTick);
}

TEST_F(Speaker, OutOfRangeArgumentsRaiseError5AndQueueNothing) {
    struct Args {
        double frequency, ticks;
    };
    // Frequencies run from 37 to 32767 and durations from 0 to 65535. The last pair shows that the
    // frequency is checked even when a zero duration asks only for a stop.
    const Args bad[] = {{36, 1}, {32768, 1}, {440, -1}, {440, 65536}, {std::nan(""), 1}, {36, 0}};
    int errors = 0;
    OnError([&](int number) {
        EXPECT_EQ(number, 5);
        ++errors;
        // Carries on after the failing call, so all six pairs are tried in one loop.
        return ResumeNext();
    });
    for (const Args& a : bad) Tone(a.frequency, a.ticks);
    EXPECT_EQ(errors, 6);
    EXPECT_TRUE(Records().empty());
    Tone(37, 1);
    Tone(32767, 65535);
    EXPECT_EQ(errors, 6) << "the edges of the ranges are allowed";
}

TEST_F(Speaker, BackgroundModeAppliesToToneAndHoldsAtMost32NotesAhead) {
    PlayTune("MB");
    for (int i = 0; i < 33; ++i) Tone(32767, 1);
    EXPECT_EQ(Now(), 0) << "one sounding and 32 waiting: no call waited";
    // The queue is full at this point. At tick 1 the first note ends and the second begins, which
    // frees one of the 32 waiting places.
    Tone(32767, 1);
    EXPECT_EQ(Now(), kTick) << "the 34th waits until the oldest waiting note begins";
    EXPECT_EQ(End(), 34 * kTick);

    machine.link->AdvanceTo(5 * kTick);
    Tone(440, 0);
    EXPECT_EQ(End(), 5 * kTick) << "a stop silences the background music too";
    // 33 notes fit again without a wait only if the stop also removed those that had not yet
    // begun.
    for (int i = 0; i < 33; ++i) Tone(32767, 1);
    EXPECT_EQ(Now(), 5 * kTick) << "the stopped notes no longer fill the queue";
}

}  // namespace
}  // namespace tarvelin
