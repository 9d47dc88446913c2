// SPDX-License-Identifier: GPL-3.0-or-later
// Waits that block on the machine (futex or virtual clock) and keep safe points.
#include <algorithm>

#include "console_state.h"
#include "operation.h"
#include "screen_internal.h"
#include "console/waiting.h"

namespace tarvelin {

namespace {

// While the program blocks in a wait that a key answers, with no key left to
// read, the keyboard says so (Keyboard::answerAwaited) for whoever types. The
// caller reads the keys taken for its wait before this, so that a key typed
// once the mark shows always ends the wait. A wait the timer counts down (a
// timed question) first gives the clock to a typist that holds it.
struct AnswerAwaitedMark {
    explicit AnswerAwaitedMark(bool keyAnswers) : shown(keyAnswers && !KeyWaiting()) {
        if (!shown) return;
        if (NextTrapDeadline() != kNoDeadline) HoldClockForAnswer(Block());
        Keyboard& keyboard = Block().keyboard;
        keyboard.answerAwaited.store(keyboard.taken.load() + 1);
    }
    ~AnswerAwaitedMark() {
        if (shown) Block().keyboard.answerAwaited.store(0);
    }
    AnswerAwaitedMark(const AnswerAwaitedMark&) = delete;
    AnswerAwaitedMark& operator=(const AnswerAwaitedMark&) = delete;
    bool shown;
};

// Blocks until a key comes or the clock reaches `deadlineMicros`. A program
// that sleeps here is not polling flat out: its busy polls come back, so that
// a loop paced by its own tones keeps that pace however long it runs.
void BlockForKey(int64_t deadlineMicros, bool keyAnswers) {
    Con().polling.busyPollsLeft = kBusyPolls;
    // Every key up to `taken` has been taken (the safe point before); one the
    // presenter pushed since makes `pushed` differ, and the futex wait returns
    // at once. (`pushed` read here could already count a key not taken yet.)
    const uint32_t pushedSeen = Block().keyboard.taken.load();
    AnswerAwaitedMark mark(keyAnswers);
    Con().link->ShowHeldChanges();
    Con().link->WaitForKeyOrDeadline(pushedSeen, deadlineMicros);
}

}  // namespace

void WaitUntil(int64_t deadlineMicros) {
    for (;;) {
        SafePoint();
        if (MachineNow() >= deadlineMicros) return;
        BlockForKey(std::min(deadlineMicros, NextTrapDeadline()), false);
    }
}

namespace {

// Sleeps until the next clock tick, a key or the next trap deadline.
void IdleUntilNextTick() {
    int64_t nextTick = (MachineNow() / kMicrosPerTick + 1) * kMicrosPerTick;
    const uint32_t pushedSeen = Block().keyboard.taken.load();  // as in BlockForKey
    {
        AnswerAwaitedMark mark(Con().polling.keyAsked);
        Con().link->ShowHeldChanges();
        Con().link->IdlePoll(pushedSeen, std::min(nextTick, NextTrapDeadline()));
    }
    SafePoint();
}

}  // namespace

void PacePoll(PollMark& last, uint64_t tightOperations) {
    ConsoleState& con = Con();
    if (last.tick == MachineNow() / kMicrosPerTick) {
        bool tight = con.operationCount - last.operation <= tightOperations;
        if (tight || con.polling.busyPollsLeft == 0) {
            IdleUntilNextTick();
        } else {
            --con.polling.busyPollsLeft;
        }
    }
    last = {MachineNow() / kMicrosPerTick, con.operationCount};
}

KeyPress WaitForKeyPress() {
    for (;;) {
        SafePoint();
        if (const std::optional<KeyPress> key = TakeWaitingKey()) {
            ForgetFocus();
            return *key;
        }
        BlockForKey(NextTrapDeadline(), true);
    }
}

void WaitWhileSpeaking() {
    RunOperation([] {
        // The presenter tells the end through the block alone: looked at
        // every 20 ms, the rest of the time asleep.
        constexpr int64_t kLookMicros = 20000;
        for (;;) {
            SafePoint();
            if (!Speaking() || KeyWaiting()) return;
            BlockForKey(std::min(MachineNow() + kLookMicros, NextTrapDeadline()), true);
        }
    });
}

void SleepSeconds(double seconds) {
    RunOperation([&] {
        if (!(seconds >= 0)) Fail(kIllegalFunctionCall);
        ConsoleState& con = Con();
        int64_t now = MachineNow();
        // A wait longer than the clock can count has no limit either.
        double micros = seconds * 1e6;
        bool limited = seconds > 0 && micros < static_cast<double>(kNoDeadline - now);
        int64_t deadline = limited ? now + static_cast<int64_t>(micros) : kNoDeadline;
        uint64_t handlersBefore = HandlersRun();
        // A pause without limit, or one the program polled the keyboard for, is
        // answered by a key; a timed one after a flush (a message shown for a
        // while) is not.
        const bool keyAnswers = !limited || con.polling.keyAsked;
        for (;;) {
            SafePoint();
            if (KeyWaiting() || HandlersRun() != handlersBefore || MachineNow() >= deadline) break;
            BlockForKey(std::min(deadline, NextTrapDeadline()), keyAnswers);
        }
        con.polling.keyAsked = false;
    });
}

}  // namespace tarvelin
