// SPDX-License-Identifier: GPL-3.0-or-later
// Trap slots: user keys 15-25 and the timer. Handlers run at safe points only,
// on the program's own stack, with their slot stopped while they run.
#include <algorithm>
#include <exception>

#include "console_state.h"
#include "operation.h"
#include "console/waiting.h"

namespace tarvelin {
namespace {

// Drains the machine's key ring at each safe point, sorts the keys into trapped and waiting ones,
// checks the timer, and then calls the handlers that are due. A pending mark carries a trap from
// the moment it is noticed to the moment its state lets it run, which may be several safe points
// later. The public operations only edit the trap table that SafePoint reads. The counter here
// lets a wait notice that a handler ran during it.
uint64_t g_handlersRun = 0;

// The span of the clock the timer counts on: one day.
constexpr double kLongestTimerSeconds = 86400;

TrapSlot& Slot(int slot) {
    if (slot < kFirstTrapSlot || slot > kLastTrapSlot) Fail(kIllegalFunctionCall);
    return Con().traps.keys[slot - kFirstTrapSlot];
}

// Both Shift bits stand for either Shift; Scroll Lock and Insert do not count.
int NormaliseShift(int shift) {
    shift &= ~kLockScroll;
    if (shift & kTrapShift) shift |= kTrapShift;
    return shift & 0xFF;
}

// The locks come from the caller, not from the event, and the result is compared for equality:
// with Num Lock on, a slot defined without it does not match.
int ShiftStateOf(const KeyEvent& event, uint8_t lockFlags) {
    int state = event.shift & (kShiftRight | kShiftLeft | kShiftCtrl | kShiftAlt);
    state |= lockFlags & (kLockNum | kLockCaps);
    if (event.flags & kKeyExtended) state |= kTrapExtended;
    return NormaliseShift(state);
}

// The slot's state after its handler: on again, unless the handler chose otherwise.
template <class Trap>
struct RunningHandler {
    Trap& trap;
    explicit RunningHandler(Trap& t) : trap(t) {
        // Cleared before the handler starts, so that a press or timer period noticed while it runs
        // marks the trap again and gets a run of its own afterwards.
        trap.pending = false;
        trap.running = true;
        trap.state = TrapState::Stopped;
        trap.stateChangedByHandler = false;
        ++g_handlersRun;
    }
    // As a destructor this also runs when an exception such as ProgramEnded unwinds through the
    // handler.
    ~RunningHandler() {
        trap.running = false;
        if (!trap.stateChangedByHandler) trap.state = TrapState::On;
    }
};

template <class Trap>
void RunHandler(Trap& trap) {
    // Works on a copy, because the handler may call OnKeyTrap or OnTimer and replace the stored
    // one while it is still executing.
    TrapHandler handler = trap.handler;
    RunningHandler<Trap> running(trap);
    if (handler) handler();
}

template <class Trap>
void SetState(Trap& trap, TrapState state) {
    // Tells RunningHandler to keep this choice: a handler that turns its own trap off finds it
    // still off after returning.
    if (trap.running) trap.stateChangedByHandler = true;
    trap.state = state;
    // Stopped keeps the pending mark, so the trap runs once it is turned on; Off forgets it.
    if (state == TrapState::Off) trap.pending = false;
}

void CheckTimer() {
    TimerTrap& timer = Con().traps.timer;
    if (timer.state == TrapState::Off || timer.seconds <= 0) return;
    int64_t now = MachineNow();
    if (now < timer.nextFireMicros) return;
    timer.pending = true;
    auto period = static_cast<int64_t>(timer.seconds * 1e6);
    timer.nextFireMicros += period;
    // Keeps to the original grid unless a whole period was missed. With a period of 1 s due at
    // 10.0 s, a check at 10.3 s sets 11.0 s; a check at 12.5 s sets 13.5 s, and the missed periods
    // yield one pending mark.
    if (timer.nextFireMicros <= now) timer.nextFireMicros = now + period;
}

}  // namespace

int64_t MachineNow() { return Con().link->NowMicros(); }
// SleepSeconds compares this count with its earlier value, and a difference ends the sleep.
uint64_t HandlersRun() { return g_handlersRun; }

void TakeKeyEvents() {
    ConsoleState& con = Con();
    Keyboard& keyboard = Block().keyboard;
    uint32_t taken = keyboard.taken.load(std::memory_order_relaxed);
    uint32_t pushed = keyboard.pushed.load(std::memory_order_acquire);
    uint8_t locks = keyboard.lockFlags.load(std::memory_order_relaxed);
    for (; taken != pushed; ++taken) {
        KeyEvent event = keyboard.ring[taken % kKeyRingSize];
        int state = ShiftStateOf(event, locks);
        // The first match wins, so of two slots with the same key the lower one fires. A stopped
        // slot matches too and swallows the key; only an Off slot lets it through.
        auto fired = std::find_if(con.traps.keys.begin(), con.traps.keys.end(), [&](const TrapSlot& slot) {
            return slot.defined && slot.state != TrapState::Off && slot.scanCode == event.scanCode &&
                   NormaliseShift(slot.shiftState) == state;
        });
        if (fired != con.traps.keys.end()) {
            fired->pending = true;
        } else if (con.traps.waitingKeys.size() < kKeyRingSize) {
            con.traps.waitingKeys.push_back(event);
        }
    }
    // Stored after the events are copied out, since it gives their ring places back to the
    // presenter.
    keyboard.taken.store(taken, std::memory_order_release);
}

void ReturnWaitingKeys() {
    ConsoleState& con = Con();
    Keyboard& keyboard = Block().keyboard;
    std::deque<KeyEvent>& waiting = con.traps.waitingKeys;
    uint32_t taken = keyboard.taken.load(std::memory_order_relaxed);
    uint32_t queued = keyboard.pushed.load(std::memory_order_acquire) - taken;
    // Only into the half of the ring the presenter cannot reach before it sees
    // the new position, so a key it pushes meanwhile never lands on these.
    size_t room = queued < kKeyRingSize / 2 ? kKeyRingSize / 2 - queued : 0;
    size_t count = std::min(room, waiting.size());
    // Runs backwards so that the oldest key ends up first to be read. With three keys waiting and
    // room for two, waiting[1] goes in at taken - 1 and waiting[0] at taken - 2; the third is
    // dropped.
    for (size_t i = count; i-- > 0;) keyboard.ring[--taken % kKeyRingSize] = waiting[i];
    keyboard.taken.store(taken, std::memory_order_release);
    waiting.clear();
}

bool KeyWaiting() { return !Con().traps.waitingKeys.empty(); }

int64_t NextTrapDeadline() {
    const TimerTrap& timer = Con().traps.timer;
    // A stopped timer wakes nobody: the second it misses is found by the first
    // safe point after it is on again, and its handler runs then.
    if (timer.state != TrapState::On || timer.seconds <= 0) return kNoDeadline;
    return timer.nextFireMicros;
}

void SafePoint() {
    ConsoleState& con = Con();
    ++con.operationCount;
    TakeKeyEvents();
    CheckTimer();
    if (con.errorBeingHandled != 0) return;
    RunPendingEnding();
    for (bool ran = true; ran;) {
        ran = false;
        for (TrapSlot& slot : con.traps.keys) {
            if (slot.pending && slot.state == TrapState::On && !slot.running) {
                RunHandler(slot);
                ran = true;
            }
        }
        TimerTrap& timer = con.traps.timer;
        if (timer.pending && timer.state == TrapState::On && !timer.running) {
            RunHandler(timer);
            ran = true;
        }
    }
}

void DefineTrapKey(int slot, int shiftState, int scanCode) {
    RunOperation([&] {
        TrapSlot& s = Slot(slot);
        s.defined = true;
        s.shiftState = shiftState;
        s.scanCode = scanCode;
    });
}

void OnKeyTrap(int slot, TrapHandler handler) {
    RunOperation([&] { Slot(slot).handler = handler; });
}

void SetKeyTrap(int slot, TrapState state) {
    RunOperation([&] { SetState(Slot(slot), state); });
}

void OnTimer(double seconds, TrapHandler handler) {
    RunOperation([&] {
        // Written as a negated range so that NaN fails as well.
        if (!(seconds > 0 && seconds <= kLongestTimerSeconds)) Fail(kIllegalFunctionCall);
        TimerTrap& timer = Con().traps.timer;
        timer.seconds = seconds;
        timer.handler = handler;
    });
}

namespace {

// A timer switched on from off counts its interval from now.
void SetTimerState(TrapState state) {
    TimerTrap& timer = Con().traps.timer;
    if (timer.state == TrapState::Off && state != TrapState::Off) {
        timer.nextFireMicros = MachineNow() + static_cast<int64_t>(timer.seconds * 1e6);
    }
    SetState(timer, state);
}

}  // namespace

void SetTimerTrap(TrapState state) {
    RunOperation([&] { SetTimerState(state); });
}

TrapState TimerTrapState() { return Con().traps.timer.state; }

TrapState KeyTrapState(int slot) {
    return RunOperation([&] { return Slot(slot).state; });
}

TrapScope::TrapScope(std::initializer_list<KeyTrapSetting> keys, std::optional<TrapState> timer)
    : exceptionsAtStart_(std::uncaught_exceptions()) {
    for (const KeyTrapSetting& key : keys) {
        before_.push_back({key.slot, KeyTrapState(key.slot)});
        SetKeyTrap(key.slot, key.state);
    }
    if (timer) {
        timerBefore_ = TimerTrapState();
        SetTimerTrap(*timer);
    }
}

TrapScope::~TrapScope() noexcept(false) {
    if (std::uncaught_exceptions() > exceptionsAtStart_) {
        // Unwinding: no safe point, so no handler can throw into the unwinding.
        if (timerBefore_) SetTimerState(*timerBefore_);
        for (auto key = before_.rbegin(); key != before_.rend(); ++key) SetState(Slot(key->slot), key->state);
        return;
    }
    if (timerBefore_) SetTimerTrap(*timerBefore_);
    for (auto key = before_.rbegin(); key != before_.rend(); ++key) SetKeyTrap(key->slot, key->state);
}

}  // namespace tarvelin
