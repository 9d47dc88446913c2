// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard, traps, waiting, clock and error handling on a simulated machine.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <vector>

#include "console/console.h"
#include "console_state.h"
#include "console/machine/machine_link.h"
#include "console/waiting.h"
#include "tests/console/sim_fixture.h"

namespace tarvelin {
namespace {

// One suite for each part of the console these cases exercise.
using KeyReading = SimulatedConsole;
using KeyTraps = SimulatedConsole;
using TimerTraps = SimulatedConsole;
using SleepWaits = SimulatedConsole;
using PollingPace = SimulatedConsole;
using ClockAndRandom = SimulatedConsole;
using ErrorHandling = SimulatedConsole;

class EndingSignals : public SimulatedConsole {
protected:
    ~EndingSignals() override { OnEndingSignal(nullptr); }
};

TEST_F(KeyReading, ReadKeyNeverBlocksAndReturnsKeysInOrder) {
    EXPECT_EQ(ReadKey(), "");
    Press({Key('a', 30), kUpKey});
    EXPECT_EQ(ReadKey(), "a");
    EXPECT_EQ(ReadKey(), std::string({'\0', char(72)}));
    EXPECT_EQ(ReadKey(), "");
}

// The handler runs at the next safe point, once, on the program's stack, and
// ends the program by the signal; one that returns lets the program go on.
TEST_F(EndingSignals, RunTheHandlerOnceAtTheNextSafePoint) {
    std::vector<int> seen;
    OnEndingSignal([&](int signal) {
        seen.push_back(signal);
        EndBySignal(signal);
    });
    raise(SIGHUP);
    EXPECT_TRUE(seen.empty()) << "not inside the signal";
    try {
        WaitForKeyPress();
        ADD_FAILURE() << "the wait went on";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.signal, SIGHUP);
        EXPECT_EQ(ended.exitCode, 128 + SIGHUP);
    }
    EXPECT_EQ(seen, std::vector<int>{SIGHUP});

    seen.clear();
    OnEndingSignal([&](int signal) { seen.push_back(signal); });
    raise(SIGTERM);
    Press({Key('a', 30)});
    EXPECT_EQ(ReadKey(), "a");
    EXPECT_EQ(ReadKey(), "");
    EXPECT_EQ(seen, std::vector<int>{SIGTERM});
}

// A second signal while the ending runs ends the process at once, by that
// signal; the same signal again at once (a hang-up that reaches the program
// twice) is the same ending. In a child process, which the signal may end.
TEST_F(EndingSignals, ASecondSignalEndsAtOnceTheSameOneAgainDoesNot) {
    struct Case {
        int again;
        bool endsAtOnce;
    };
    for (const Case c : {Case{SIGTERM, true}, Case{SIGINT, true}, Case{SIGHUP, false}}) {
        SCOPED_TRACE(c.again);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            OnEndingSignal([&](int) { raise(c.again); });
            raise(SIGHUP);
            ReadKey();
            _exit(3);  // the handler returned: the program went on
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.endsAtOnce) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.again) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
        }
    }
}

TEST_F(KeyTraps, EscTrapFiresOnlyWithLocksOffAndStopsAroundItsHandler) {
    int fired = 0;
    DefineTrapKey(15, 0, 1);
    OnKeyTrap(15, [&] { ++fired; });
    SetKeyTrap(15, TrapState::On);

    Press({kEscKey});
    ReadKey();
    EXPECT_EQ(fired, 1);

    machine.block->keyboard.lockFlags = kLockCaps;
    Press({kEscKey});
    EXPECT_EQ(ReadKey(), "\x1b");
    EXPECT_EQ(fired, 1);
    ClearLockFlags(64);

    SetKeyTrap(15, TrapState::Stopped);
    Press({kEscKey});
    EXPECT_EQ(ReadKey(), "");
    EXPECT_EQ(fired, 1) << "a stopped slot remembers the press";
    SetKeyTrap(15, TrapState::On);
    ReadKey();
    EXPECT_EQ(fired, 2);

    SetKeyTrap(15, TrapState::Off);
    Press({kEscKey});
    EXPECT_EQ(ReadKey(), "\x1b") << "an off slot lets the key through";
}

TEST_F(KeyTraps, PressDuringHandlerFiresAfterItReturns) {
    int fired = 0;
    DefineTrapKey(16, 0, 31);
    OnKeyTrap(16, [&] {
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

TEST_F(KeyTraps, HandlerThatTurnsItsSlotOffStaysOff) {
    DefineTrapKey(15, 0, 1);
    OnKeyTrap(15, [] { SetKeyTrap(15, TrapState::Off); });
    SetKeyTrap(15, TrapState::On);
    Press({kEscKey});
    ReadKey();
    Press({kEscKey});
    EXPECT_EQ(ReadKey(), "\x1b");
}

// A scope's traps are its own: on leaving, by return or by exception, each is
// as it was before, scopes inside others included.
TEST_F(KeyTraps, AScopePutsItsTrapsBackOnLeavingItHoweverItIsLeft) {
    int fired = 0;
    DefineTrapKey(15, 0, 1);
    OnKeyTrap(15, [&] { ++fired; });
    DefineTrapKey(16, 0, 31);
    SetKeyTrap(15, TrapState::On);
    OnTimer(1, [] {});
    {
        TrapScope outer({{15, TrapState::Off}, {16, TrapState::On}}, TrapState::On);
        {
            TrapScope inner({{15, TrapState::Stopped}});
            EXPECT_EQ(KeyTrapState(15), TrapState::Stopped);
        }
        EXPECT_EQ(KeyTrapState(15), TrapState::Off) << "the outer scope's state";
        Press({kEscKey});
        EXPECT_EQ(ReadKey(), "\x1b") << "off: the key is read, not trapped";
    }
    EXPECT_EQ(KeyTrapState(15), TrapState::On);
    EXPECT_EQ(KeyTrapState(16), TrapState::Off);
    EXPECT_EQ(TimerTrapState(), TrapState::Off);
    EXPECT_EQ(fired, 0);

    // Left by an exception with an Esc waiting in the stopped slot: put back
    // quietly, the handler runs at the next safe point, not in the unwinding.
    try {
        TrapScope stopped({{15, TrapState::Stopped}});
        Press({kEscKey});
        ReadKey();
        throw std::runtime_error("left");
    } catch (const std::runtime_error&) {
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(KeyTrapState(15), TrapState::On);
    }
    ReadKey();
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTraps, TimerFiresEverySecondWhileWaiting) {
    std::vector<double> at;
    OnTimer(1, [&] { at.push_back(SecondsSinceMidnight()); });
    SetTimerTrap(TrapState::On);
    for (int i = 0; i < 3; ++i) SleepSeconds(5);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1] - at[0], 1.0, 0.06);
    EXPECT_NEAR(at[2] - at[1], 1.0, 0.06);
}

// Stopped, the timer sets no wait a deadline (the program sleeps through), and
// what it missed meanwhile runs its handler once it is on again.
TEST_F(TimerTraps, AStoppedTimerWakesNobodyAndFiresOnceWhenOnAgain) {
    int runs = 0;
    OnTimer(1, [&] { ++runs; });
    SetTimerTrap(TrapState::On);
    EXPECT_NE(NextTrapDeadline(), kNoDeadline);
    SetTimerTrap(TrapState::Stopped);
    EXPECT_EQ(NextTrapDeadline(), kNoDeadline);
    SleepSeconds(3.5);
    EXPECT_EQ(runs, 0);
    SetTimerTrap(TrapState::On);
    SleepSeconds(0.5);
    EXPECT_EQ(runs, 1);
    SleepSeconds(1);
    EXPECT_EQ(runs, 2) << "and on the second after";
}

TEST_F(SleepWaits, SleepSecondsZeroReturnsOnKeyAndLeavesIt) {
    machine.link->Script({{machine.link->NowMicros() + 3000000, Key('x', 45)}});
    int64_t before = machine.link->NowMicros();
    SleepSeconds(0);
    EXPECT_EQ(machine.link->NowMicros() - before, 3000000);
    EXPECT_EQ(ReadKey(), "x");
}

TEST_F(SleepWaits, SleepSecondsEndsAtItsTime) {
    int64_t before = machine.link->NowMicros();
    SleepSeconds(2);
    EXPECT_EQ(machine.link->NowMicros() - before, 2000000);
}

TEST_F(SleepWaits, SecondsOutOfRangeRaiseError5) {
    std::vector<int> errors;
    OnError([&](int number) {
        errors.push_back(number);
        return ResumeNext();
    });
    SleepSeconds(-1);
    SleepSeconds(std::nan(""));
    OnTimer(std::nan(""), [] {});
    OnTimer(86401, [] {});
    EXPECT_EQ(errors, (std::vector<int>{5, 5, 5, 5}));
}

TEST_F(SleepWaits, AnEndlessSleepStillEndsOnAKey) {
    machine.link->Script({{machine.link->NowMicros() + 3000000, Key('x', 45)}});
    SleepSeconds(1e300);
    EXPECT_EQ(ReadKey(), "x");
}

TEST_F(PollingPace, PollingLoopSeesTheClockMove) {
    double start = SecondsSinceMidnight();
    int polls = 0;
    while (SecondsSinceMidnight() - start < 1.0 && ReadKey().empty()) ++polls;
    EXPECT_GT(polls, 5);
    EXPECT_LT(polls, 40) << "each empty poll waits for the next tick";
}

// One pass of a loop that polls the clock and the keyboard while it shows the
// time: returns the key it read.
struct PollingLoopShape {
    const char* name;
    std::string (*pass)(double& seconds);
};

// Clock, key, number text, locate, print: the reading-speed timing loop.
std::string ReadingSpeedPass(double& seconds) {
    seconds = SecondsSinceMidnight();
    std::string key = ReadKey();
    std::string shown = NumberText(std::round(seconds));
    Locate(3, 30);
    PrintText(shown);
    return key;
}

// Key, nine operations, clock, nine more: the key read is the poll that waits.
std::string TwentyOperationPass(double& seconds) {
    std::string key = ReadKey();
    for (int row = 5; row < 11; ++row) {
        if (row == 8) seconds = SecondsSinceMidnight();
        Locate(row, 10);
        PrintText(NumberText(row * seconds));
    }
    return key;
}

TEST_F(PollingPace, PollingLoopsOfAnyShapeMoveTheClockTickByTick) {
    const PollingLoopShape shapes[] = {{"reading speed", ReadingSpeedPass}, {"twenty operations", TwentyOperationPass}};
    for (const PollingLoopShape& shape : shapes) {
        const int64_t start = machine.link->NowMicros();
        const int64_t keyAt = start + 10 * 1000000 + 12345;
        machine.link->Script({{keyAt, Key('\r', 28)}});
        std::vector<double> seen;
        int passes = 0;
        int latePasses = 0;  // after the busy polls are used up
        std::string key;
        for (double seconds = 0; key.empty(); ++passes) {
            ASSERT_LT(passes, 100000) << shape.name << ": the loop spins without the clock moving";
            key = shape.pass(seconds);
            if (seen.empty() || seconds != seen.back()) seen.push_back(seconds);
            if (machine.link->NowMicros() - start >= 5 * 1000000) ++latePasses;
        }
        EXPECT_EQ(key, "\r") << shape.name;
        EXPECT_EQ(machine.link->NowMicros(), keyAt) << shape.name << ": the key ends the wait at once";
        for (size_t i = 1; i < seen.size(); ++i) {
            ASSERT_NEAR(seen[i] - seen[i - 1], 1 / 18.2, 1e-6) << shape.name << ": a tick was missed";
        }
        EXPECT_NEAR(static_cast<double>(seen.size()), 10 * 18.2, 2) << shape.name;
        EXPECT_LE(latePasses, 5 * 18.2 + 2) << shape.name << ": one pass a tick";
    }
}

TEST_F(PollingPace, ALoopWatchingTheClockSeesTheExactSecond) {
    const int64_t start = machine.link->NowMicros();
    const double target = std::floor(SecondsSinceMidnight()) + 5;
    int passes = 0;
    for (double seconds = 0; seconds != target; ++passes) {
        ASSERT_LT(passes, 100000) << "the loop spins without the clock moving";
        seconds = SecondsSinceMidnight();
        Locate(1, 1);
        PrintText(NumberText(seconds));
        SetColour(15, 1);
    }
    // The loop ended, so it saw the second itself, and no later than that.
    EXPECT_LE(machine.link->NowMicros() - start, 5 * 1000000 + kMicrosPerTick);
    EXPECT_LT(passes, kBusyPolls + 5 * 19) << "one pass a tick once the busy polls are used up";
}

// A pass of work that reads a key and seeds a draw from the clock, as a
// word-bank build does for every entry.
void WorkingPass(int entry) {
    ReadKey();
    SeedRandom(SecondsSinceMidnight());
    Locate(12, 10);
    PrintText(NumberText(entry + RandomUnit()));
}

TEST_F(PollingPace, WorkThatPollsRunsFlatOutAndATakenKeyGivesTheBusyPollsBack) {
    const int64_t start = machine.link->NowMicros();
    for (int entry = 0; entry < 400; ++entry) WorkingPass(entry);
    EXPECT_EQ(machine.link->NowMicros(), start) << "no pass waited for a tick";

    machine.link->Script({{start + 60 * 1000000, Key('u', 22)}});
    int passes = 0;
    for (double seconds = 0; ReadingSpeedPass(seconds).empty(); ++passes) {
        ASSERT_LT(passes, 100000) << "the loop spins without the clock moving";
    }
    const int64_t afterKey = machine.link->NowMicros();
    for (int entry = 0; entry < 400; ++entry) WorkingPass(entry);
    EXPECT_EQ(machine.link->NowMicros(), afterKey) << "the key gave the busy polls back";
}

TEST_F(KeyReading, KeysNotYetReadPassToTheNextProgram) {
    DefineTrapKey(15, 0, 1);
    SetKeyTrap(15, TrapState::On);
    Press({Key('a', 30), kEscKey, Key('b', 48)});
    ClearLockFlags(0);  // a safe point: the keys leave the ring, Esc is trapped
    ReturnWaitingKeys();
    DetachMachine();
    AttachMachine(*machine.link);  // the next program, traps off
    Press({Key('c', 46)});
    EXPECT_EQ(ReadKey(), "a");
    EXPECT_EQ(ReadKey(), "b");
    EXPECT_EQ(ReadKey(), "c");
}

TEST_F(ClockAndRandom, ClockTextsAndTicks) {
    EXPECT_EQ(DateText().size(), 10u);
    EXPECT_EQ(TimeText(), "09:00:00");
    double s = SecondsSinceMidnight();
    EXPECT_NEAR(s, 9 * 3600.0, 0.06);
    EXPECT_NEAR(s * 18.2, std::round(s * 18.2), 1e-6) << "resolution one tick";
}

TEST_F(ClockAndRandom, RandomUnitStaysInRangeEvenWhenReseededEachDraw) {
    std::set<double> seen;
    for (int i = 0; i < 200; ++i) {
        SeedRandom(SecondsSinceMidnight());
        double r = RandomUnit();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        seen.insert(r);
    }
    EXPECT_GT(seen.size(), 190u);
}

// A seed word makes a program's draws the same in every run, whatever the
// clock says; without one each program draws anew.
TEST_F(ClockAndRandom, ASeedWordReplaysTheDrawsOfEveryProgram) {
    auto draws = [] {
        std::vector<double> drawn;
        for (int i = 0; i < 5; ++i) {
            SeedRandom(SecondsSinceMidnight());
            drawn.push_back(RandomUnit());
        }
        return drawn;
    };
    auto nextProgram = [this](int64_t at) {
        DetachMachine();
        machine.link->AdvanceTo(at);
        AttachMachine(*machine.link);
    };
    const std::vector<double> fromClock = draws();
    nextProgram(3600LL * 1000000);
    EXPECT_NE(draws(), fromClock) << "an hour later the clock seeds other draws";

    machine.block->seedWord = 77;
    nextProgram(7200LL * 1000000);
    const std::vector<double> replayed = draws();
    EXPECT_EQ(std::set<double>(replayed.begin(), replayed.end()).size(), replayed.size()) << "still fresh each draw";
    nextProgram(9000LL * 1000000);
    EXPECT_EQ(draws(), replayed);
    machine.block->seedWord = 78;
    nextProgram(9001LL * 1000000);
    EXPECT_NE(draws(), replayed) << "another seed, other draws";
}

TEST_F(ErrorHandling, ErrorHandlerSkipsTheFailingOperation) {
    int calls = 0;
    OnError([&](int number) {
        EXPECT_EQ(number, 5);
        EXPECT_EQ(Con().errorBeingHandled, 5);
        ++calls;
        return ResumeNext();
    });
    DefineTrapKey(99, 0, 1);  // slot out of range: error 5
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Con().errorBeingHandled, 0);
}

TEST_F(ErrorHandling, UnhandledErrorEndsTheProgramNamingIt) {
    try {
        DefineTrapKey(3, 0, 1);
        FAIL() << "the program went on";
    } catch (const ProgramEnded& ended) {
        EXPECT_NE(ended.exitCode, 0);
        EXPECT_STREQ(machine.block->lastError, "Error 5: illegal function call");
    }
}

TEST_F(ErrorHandling, ResumeOutsideHandlerRaisesError20) {
    int seen = 0;
    OnError([&](int number) {
        seen = number;
        return ErrorResume::Next;
    });
    ResumeNext();
    EXPECT_EQ(seen, 20);
}

TEST_F(ErrorHandling, NoTrapRunsInsideErrorHandler) {
    int fired = 0;
    DefineTrapKey(15, 0, 1);
    OnKeyTrap(15, [&] { ++fired; });
    SetKeyTrap(15, TrapState::On);
    OnError([&](int) {
        Press({kEscKey});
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

TEST_F(ErrorHandling, ProgramRaisedErrorReachesTheHandlerOrEndsTheProgram) {
    int seen = 0;
    OnError([&](int number) {
        seen = number;
        return ResumeNext();
    });
    RaiseError(9);
    EXPECT_EQ(seen, 9);
    EXPECT_EQ(Con().errorBeingHandled, 0);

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
