// SPDX-License-Identifier: GPL-3.0-or-later
// The countdown tick: the remaining seconds, the bar moving left along row 23
// with the stop-timer label, the tick tones, and the end of the time.
#include <gtest/gtest.h>

#include <string>

#include "drill/drill.h"
#include "drill/question_parts.h"
#include "tests/drill/question_fixture.h"

namespace tarvelin {
namespace {

// Drives the countdown tick by hand and reads the screen back, so each tick's effect can be
// checked apart from the timer that normally calls it. StartAt puts session, progress and row 23
// into the state a tick expects, and Bar builds the row a tick should leave. The tick works from
// the progress it is given: elapsed seconds go up, and the bar head and seconds left follow from
// them. Tests that call it repeatedly therefore depend on the ticks before.
class Countdown : public QuestionTest {
protected:
    // Row 23 as the question screen leaves it, and a countdown part-way through.
    void StartAt(int secondsAllowed, int secondsElapsed, int wpm) {
        SetDrill(10, 4, wpm);
        SetTextWindow(4, 23);
        SetColour(0, 3);
        Locate(23, 1);
        PrintText(std::string(80, '\xC2'));
        progress.secondsAllowed = static_cast<int16_t>(secondsAllowed);
        progress.secondsElapsed = secondsElapsed;
        progress.columnsPerSecond = 80.0 / secondsAllowed;
    }
    static std::string Bar(int head, const std::string& rightEnd) {
        std::string row(80, '\xC2');
        row[static_cast<size_t>(head - 1)] = '\x11';
        if (head < 64) row.replace(static_cast<size_t>(head), static_cast<size_t>(64 - head), 64 - head, ' ');
        row.replace(80 - rightEnd.size(), rightEnd.size(), rightEnd);
        return row;
    }
};

const std::string kLabel = "<Esc=Stop Timer>";
const std::string kUntouched(16, '\xC2');

TEST_F(Countdown, SixSecondsTickByTickThenTheTimeRunsOut) {
    StartAt(6, 0, 250);
    int otherTicks = 0;
    OnTimer(1, [&] { ++otherTicks; });
    struct Step {
        const char* remaining;
        int head;
    };
    // 80 / 6 columns a second; the first head is pulled back so that a step fits the row.
    const Step steps[] = {{"  5", 67}, {"  4", 54}, {"  3", 41}, {"  2", 28}, {"  1", 14}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.remaining);
        // Stands for the work a tick interrupts; the tick must put the cursor back here after
        // drawing on rows 4 and 23.
        Locate(14, 3);
        CountdownTick(session, progress);
        EXPECT_EQ(RowText(4).substr(1, 3), step.remaining);
        EXPECT_EQ(CellAt(4, 2).attribute, 0x50);
        EXPECT_EQ(progress.barColumn, step.head);
        EXPECT_EQ(CellAt(23, step.head).character, 0x11);
        EXPECT_EQ(CellAt(23, step.head).attribute, 0x40);
        if (step.head > 64) {
            // With the head at 67 only columns 68 to 80 are free, so the label loses its first
            // three characters.
            EXPECT_EQ(RowText(23).substr(67), "c=Stop Timer>");
        } else {
            EXPECT_EQ(RowText(23).substr(static_cast<size_t>(step.head), static_cast<size_t>(64 - step.head)),
                      std::string(static_cast<size_t>(64 - step.head), ' '));
            EXPECT_EQ(CellAt(23, 64).attribute, 0x1F);
            EXPECT_EQ(RowText(23).substr(64), kLabel);
            EXPECT_EQ(CellAt(23, 65).attribute, 0x7F);
        }
        EXPECT_EQ(CursorRow(), 14) << "the interrupted work keeps its cursor";
        EXPECT_EQ(CursorColumn(), 3);
    }
    // Enabled again after each tick that leaves time.
    SleepSeconds(1.2);
    // The tick is called directly, so this handler counts only real timer events: one in 1.2
    // seconds proves the trap is on.
    EXPECT_EQ(otherTicks, 1);

    // The sixth tick uses up the time: it throws instead of returning, with the elapsed seconds
    // already raised to 6.
    EXPECT_THROW(CountdownTick(session, progress), drill::CountdownExpired);
    EXPECT_EQ(progress.secondsElapsed, 6);
    EXPECT_EQ(progress.secondsRemaining, 0);
    SleepSeconds(1.2);
    EXPECT_EQ(otherTicks, 1) << "the countdown stays stopped";
    EXPECT_TRUE(errors.empty());
}

TEST_F(Countdown, StopTimerLabel) {
    struct Case {
        const char* name;
        int allowed, elapsed, wpm;
        std::string row23;
    };
    // The tick counts its second before drawing. With 10 allowed and 8 elapsed, one second of 8
    // columns is left, so the head lands on 9; with 60 allowed and 11 elapsed, 48 seconds at 1.33
    // columns give 64 and the head 65.
    const Case cases[] = {
        {"head left of 40, over 5 seconds: the label stays as it was", 10, 8, 250, Bar(9, kUntouched)},
        {"above 250 wpm: the label on every tick", 10, 8, 260, Bar(9, kLabel)},
        {"5 seconds or less: the label on every tick", 5, 2, 250, Bar(33, kLabel)},
        {"head right of 64: as much of the label as fits", 60, 11, 250, Bar(65, kLabel.substr(1))},
        {"head at 64: row 23 untouched", 60, 12, 250, std::string(80, '\xC2')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refills row 23, so no label or head from the case before can pass for this one's.
        StartAt(c.allowed, c.elapsed, c.wpm);
        CountdownTick(session, progress);
        EXPECT_EQ(RowText(23), c.row23);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Countdown, TickTonesOnlyWhileTheSoundIsOn) {
    StartAt(10, 0, 250);
    CountdownTick(session, progress);
    EXPECT_EQ(TonesPlayed(), (std::vector<float>{100, 300}));
    session.soundOff = true;
    session.tickLengths = {0, 0};
    CountdownTick(session, progress);
    // The list of tones keeps growing, so a size still at 2 means the second tick played nothing.
    EXPECT_EQ(TonesPlayed().size(), 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Countdown, ATickReachesTheTerminalAsOneChangeWithTheCursorBackInPlace) {
    StartAt(10, 0, 250);
    for (int tick = 1; tick <= 2; ++tick) {
        SCOPED_TRACE(tick);
        Locate(14, 3);
        // Read after Locate, so that placing the cursor is not counted as part of the tick's
        // single change.
        const uint32_t before = machine.block->changes.load();
        CountdownTick(session, progress);
        EXPECT_EQ(machine.block->changes.load(), before + 1) << "one frame: seconds, bar and the cursor parked";
        EXPECT_EQ(CursorRow(), 14);
        EXPECT_EQ(CursorColumn(), 3);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Countdown, TickEnablesTheSoundKey) {
    StartAt(10, 0, 250);
    DefineCountingKeys();
    // A stopped trap remembers its key without running the handler; the press is handled once the
    // tick turns the trap on.
    SetKeyTrap(kSoundKeySlot, TrapState::Stopped);
    Press({kSoundKey});
    SleepSeconds(0.1);
    EXPECT_EQ(soundHandled, 0) << "held while suspended";
    CountdownTick(session, progress);
    EXPECT_EQ(soundHandled, 1);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace tarvelin
