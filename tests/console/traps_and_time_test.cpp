// Keyboard, traps, waiting, clock and error handling on a simulated machine.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/machine/machine_link.h"
#include "console/waiting.h"
#include "tests/console/sim_fixture.h"

namespace tarvelin {
namespace {

// Checks keyboard reading, key and timer traps, waiting, the clock and error handling against a
// machine whose time is simulated, so some waits are compared to the exact microsecond. Key events
// are scripted first, and a console call such as ReadKey then acts as the safe point where a due
// trap runs. Traps and error handlers are lambdas that count or record their calls, which the test
// compares with what the console call returned. An error with no handler set arrives as a
// ProgramEnded exception, with its text left in the machine block.
TEST_F(SimulatedConsole, ReadKeyNeverBlocksAndReturnsKeysInOrder) {
    EXPECT_EQ(ReadKey(), "");
    Press({Key('a', 30), Key(0, 72, kKeyExtended)});
    EXPECT_EQ(ReadKey(), "a");
    EXPECT_EQ(ReadKey(), std::string({'\0', char(72)}));
    EXPECT_EQ(ReadKey(), "");
}

TEST_F(SimulatedConsole, EscTrapFiresOnlyWithLocksOffAndStopsAroundItsHandler) {
    int fired = 0;
    DefineTrapKey(15, 0, 1);
    OnKeyTrap(15, [&] { ++fired; });
    SetKeyTrap(15, TrapState::On);

    Press({Key(27, 1)});
    ReadKey();
    EXPECT_EQ(fired, 1);

    // The slot was defined with flags 0, so with Caps Lock on the same scan code no longer matches
    // and Esc arrives as an ordinary character.
    machine.block->keyboard.lockFlags = kLockCaps;
    Press({Key(27, 1)});
    EXPECT_EQ(ReadKey(), "\x1b");
    EXPECT_EQ(fired, 1);
    // Caps Lock has to be off again before the next presses, or they would pass the trap by and
    // the Stopped state would go untested.
    ClearLockFlags(64);

    // Stopped differs from Off: the press is taken out of the key stream, so ReadKey returns "",
    // but it is held and fires at the first safe point after the slot is On again.
    SetKeyTrap(15, TrapState::Stopped);
    Press({Key(27, 1)});
    EXPECT_EQ(ReadKey(), "");
    EXPECT_EQ(fired, 1) << "a stopped slot remembers the press";
    SetKeyTrap(15, TrapState::On);
    ReadKey();
    EXPECT_EQ(fired, 2);

    SetKeyTrap(15, TrapState::Off);
    Press({Key(27, 1)});
    EXPECT_EQ(ReadKey(), "\x1b") << "an off slot lets the key through";
}

TEST_F(SimulatedConsole, PressDuringHandlerFiresAfterItReturns) {
    int fired = 0;
    DefineTrapKey(16, 0, 31);
    OnKeyTrap(16, [&] {
        // Only the first run presses S again; if each run did, the count would never settle at 2.
        if (++fired == 1) Press({Key('s', 31)});
        ReadKey();  // a safe point inside the handler: its own slot is stopped
        EXPECT_EQ(fired, 1 + (fired > 1));
    });
    SetKeyTrap(16, TrapState::On);
    Press({Key('s', 31)});
    ReadKey();
    ReadKey();
    EXPECT_EQ(fired, 2);
}

// After a handler returns, its slot normally listens again. An Off set inside the handler must
// survive that return, so the second Esc comes through ReadKey as a character.
TEST_F(SimulatedConsole, HandlerThatTurnsItsSlotOffStaysOff) {
    DefineTrapKey(15, 0, 1);
    OnKeyTrap(15, [] { SetKeyTrap(15, TrapState::Off); });
    SetKeyTrap(15, TrapState::On);
    Press({Key(27, 1)});
    ReadKey();
    Press({Key(27, 1)});
    EXPECT_EQ(ReadKey(), "\x1b");
}

TEST_F(SimulatedConsole, TimerFiresEverySecondWhileWaiting) {
    std::vector<double> at;
    OnTimer(1, [&] { at.push_back(SecondsSinceMidnight()); });
    SetTimerTrap(TrapState::On);
    // A firing trap cuts the sleep short: three sleeps of 5 seconds give three firings one second
    // apart, where full sleeps would give about fifteen. The tolerance of 0.06 is just over one
    // clock tick, 1/18.2 s or about 0.055 s.
    for (int i = 0; i < 3; ++i) SleepSeconds(5);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1] - at[0], 1.0, 0.06);
    EXPECT_NEAR(at[2] - at[1], 1.0, 0.06);
}

// A sleep of 0 means no time limit, so it ends with the key scripted 3 seconds ahead and leaves
// that key for ReadKey.
TEST_F(SimulatedConsole, SleepSecondsZeroReturnsOnKeyAndLeavesIt) {
    machine.link->Script({{machine.link->NowMicros() + 3000000, Key('x', 45)}});
    int64_t before = machine.link->NowMicros();
    SleepSeconds(0);
    EXPECT_EQ(machine.link->NowMicros() - before, 3000000);
    EXPECT_EQ(ReadKey(), "x");
}

TEST_F(SimulatedConsole, SleepSecondsEndsAtItsTime) {
    int64_t before = machine.link->NowMicros();
    SleepSeconds(2);
    EXPECT_EQ(machine.link->NowMicros() - before, 2000000);
}

TEST_F(SimulatedConsole, SecondsOutOfRangeRaiseError5) {
    std::vector<int> errors;
    OnError([&](int number) {
        errors.push_back(number);
        return ResumeNext();
    });
    SleepSeconds(-1);
    SleepSeconds(std::nan(""));
    OnTimer(std::nan(""), [] {});
    // A day has 86400 seconds, so 86401 is the first whole number past the range.
    OnTimer(86401, [] {});
    EXPECT_EQ(errors, (std::vector<int>{5, 5, 5, 5}));
}

TEST_F(SimulatedConsole, AnEndlessSleepStillEndsOnAKey) {
    machine.link->Script({{machine.link->NowMicros() + 3000000, Key('x', 45)}});
    // 1e300 seconds is far beyond what a 64-bit microsecond count can hold, yet it must neither
    // raise an error nor overflow into a short wait.
    SleepSeconds(1e300);
    EXPECT_EQ(ReadKey(), "x");
}

TEST_F(SimulatedConsole, PollingLoopSeesTheClockMove) {
    double start = SecondsSinceMidnight();
    // One poll per tick gives about 18 polls in the simulated second, well inside the bounds of 5
    // and 40.
    int polls = 0;
    while (SecondsSinceMidnight() - start < 1.0 && ReadKey().empty()) ++polls;
    EXPECT_GT(polls, 5);
    EXPECT_LT(polls, 40) << "each empty poll waits for the next tick";
}

TEST_F(SimulatedConsole, KeysNotYetReadPassToTheNextProgram) {
    DefineTrapKey(15, 0, 1);
    SetKeyTrap(15, TrapState::On);
    Press({Key('a', 30), Key(27, 1), Key('b', 48)});
    ClearLockFlags(0);  // a safe point: the keys leave the ring, Esc is trapped
    // The keys already taken from the ring must go back before the machine is detached. They then
    // come out ahead of the later "c", and the trapped Esc is not among them.
    ReturnWaitingKeys();
    DetachMachine();
    AttachMachine(*machine.link);  // the next program, traps off
    Press({Key('c', 46)});
    EXPECT_EQ(ReadKey(), "a");
    EXPECT_EQ(ReadKey(), "b");
    EXPECT_EQ(ReadKey(), "c");
}

TEST_F(SimulatedConsole, ClockTextsAndTicks) {
    EXPECT_EQ(DateText().size(), 10u);
    EXPECT_EQ(TimeText(), "09:00:00");
    double s = SecondsSinceMidnight();
    EXPECT_NEAR(s, 9 * 3600.0, 0.06);
    EXPECT_NEAR(s * 18.2, std::round(s * 18.2), 1e-6) << "resolution one tick";
}

TEST_F(SimulatedConsole, RandomUnitStaysInRangeEvenWhenReseededEachDraw) {
    std::set<double> seen;
    for (int i = 0; i < 200; ++i) {
        // Nothing in the loop sleeps, so successive seeds can be the same clock reading; a reseed
        // must still not start the same sequence over.
        SeedRandom(SecondsSinceMidnight());
        double r = RandomUnit();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        seen.insert(r);
    }
    EXPECT_GT(seen.size(), 190u);
}

struct ErrorCase {
    const char* name;
    ErrorResume answer;
    int expectedCalls;
};

TEST_F(SimulatedConsole, ErrorHandlerSkipsOrRetries) {
    int calls = 0;
    OnError([&](int number) {
        EXPECT_EQ(number, 5);
        EXPECT_EQ(CurrentError(), 5);
        // Calls 1 and 2 ask for a retry, which runs the failing statement again and raises the
        // error again; call 3 skips it, hence three calls.
        return ++calls < 3 ? ResumeRetry() : ResumeNext();
    });
    DefineTrapKey(99, 0, 1);  // slot out of range: error 5
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(CurrentError(), 0);
}

TEST_F(SimulatedConsole, UnhandledErrorEndsTheProgramNamingIt) {
    try {
        DefineTrapKey(3, 0, 1);
        FAIL() << "the program went on";
    } catch (const ProgramEnded& ended) {
        EXPECT_NE(ended.exitCode, 0);
        EXPECT_STREQ(machine.block->lastError, "Error 5: illegal function call");
    }
}

TEST_F(SimulatedConsole, ResumeOutsideHandlerRaisesError20) {
    int seen = 0;
    OnError([&](int number) {
        seen = number;
        // Returns the plain enum value, because calling ResumeNext is what is being tested here.
        return ErrorResume::Next;
    });
    ResumeNext();
    EXPECT_EQ(seen, 20);
}

TEST_F(SimulatedConsole, NoTrapRunsInsideErrorHandler) {
    int fired = 0;
    DefineTrapKey(15, 0, 1);
    OnKeyTrap(15, [&] { ++fired; });
    SetKeyTrap(15, TrapState::On);
    OnError([&](int) {
        // The press is made while the error handler runs, so it has to wait: the ReadKey inside
        // leaves the trap unrun, and the one after the handler runs it.
        Press({Key(27, 1)});
        ReadKey();
        EXPECT_EQ(fired, 0);
        return ResumeNext();
    });
    DefineTrapKey(30, 0, 1);
    ReadKey();
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace tarvelin

namespace tarvelin {
namespace {

TEST_F(SimulatedConsole, ProgramRaisedErrorReachesTheHandlerOrEndsTheProgram) {
    int seen = 0;
    OnError([&](int number) {
        seen = number;
        return ResumeNext();
    });
    RaiseError(9);
    EXPECT_EQ(seen, 9);
    EXPECT_EQ(CurrentError(), 0);

    // With the handler removed, the same error that was skipped above now ends the program.
    OnError(nullptr);
    try {
        RaiseError(9);
        FAIL() << "the program went on";
    } catch (const ProgramEnded&) {
        EXPECT_STREQ(machine.block->lastError, "Error 9: subscript out of range");
    }
}

}  // namespace
}  // namespace tarvelin
