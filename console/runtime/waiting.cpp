// Waits that block on the machine (futex or virtual clock) and keep safe points.
#include <algorithm>

#include "console_state.h"
#include "operation.h"
#include "console/waiting.h"

namespace tarvelin {

void WaitUntil(int64_t deadlineMicros) {
    ConsoleState& con = Con();
    for (;;) {
        SafePoint();
        if (MachineNow() >= deadlineMicros) return;
        con.link->WaitForKeyOrDeadline(Block().keyboard.pushed.load(),
                                       std::min(deadlineMicros, NextTrapDeadline()));
    }
}

namespace {

// Sleeps until the next clock tick, a key or the next trap deadline.
void IdleUntilNextTick() {
    ConsoleState& con = Con();
    int64_t nextTick = (MachineNow() / kMicrosPerTick + 1) * kMicrosPerTick;
    con.link->IdlePoll(Block().keyboard.pushed.load(), std::min(nextTick, NextTrapDeadline()));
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

std::string WaitForKeyCode() {
    for (;;) {
        SafePoint();
        std::string key = TakeWaitingKey();
        if (!key.empty()) return key;
        Con().link->WaitForKeyOrDeadline(Block().keyboard.pushed.load(), NextTrapDeadline());
    }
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
        for (;;) {
            SafePoint();
            if (KeyWaiting() || HandlersRun() != handlersBefore || MachineNow() >= deadline) return;
            con.link->WaitForKeyOrDeadline(Block().keyboard.pushed.load(),
                                           std::min(deadline, NextTrapDeadline()));
        }
    });
}

}  // namespace tarvelin
