// SPDX-License-Identifier: GPL-3.0-or-later
// How a program is attached to its machine. The block is the same for every kind;
// what differs is how time passes, how a program waits, and how a program is
// started in place of the running one.
#pragma once

#include <signal.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/machine/change_notice.h"
#include "console/machine/futex.h"
#include "console/machine/machine_block.h"

namespace tarvelin {

constexpr int64_t kNoDeadline = INT64_MAX;

class MachineLink {
public:
    // `changeNotice`: the presenter's notice of a change (< 0: none watches).
    explicit MachineLink(MachineBlock& block, int changeNotice = -1) : block_(block), changeNotice_(changeNotice) {}
    virtual ~MachineLink() = default;
    MachineLink(const MachineLink&) = delete;
    MachineLink& operator=(const MachineLink&) = delete;

    MachineBlock& Block() { return block_; }

    // Machine clock in microseconds since the machine was made.
    virtual int64_t NowMicros() = 0;

    // Blocks until a key event beyond `pushedSeen` is in the ring, or the machine
    // clock reaches `deadlineMicros`. Never busy.
    virtual void WaitForKeyOrDeadline(uint32_t pushedSeen, int64_t deadlineMicros) = 0;

    // Called by a program that polls in a loop (an empty ReadKey, a clock read):
    // lets time pass up to `untilMicros` (at most a clock tick ahead) or the next
    // key, without burning the processor; simulated, moves the clock on.
    virtual void IdlePoll(uint32_t pushedSeen, int64_t untilMicros) = 0;

    // Replaces the running program by the one in `path` (already resolved).
    // Returns only if it could not be started, with errno set.
    virtual void StartInPlace(const std::string& path) = 0;

    // Tells the presenter that something visible changed; while changes are
    // held, only once they are let go, so that they make one frame.
    void Changed() {
        if (changesHeld_ > 0) {
            changePending_ = true;
            return;
        }
        AnnounceChange(block_, changeNotice_);
    }
    void HoldChanges() { ++changesHeld_; }
    void LetChangesGo() {
        if (changesHeld_ == 0 || --changesHeld_ > 0 || !changePending_) return;
        changePending_ = false;
        AnnounceChange(block_, changeNotice_);
    }
    // Called before the program blocks: what it drew while changes are held
    // stands for as long as it waits, so it is shown now.
    void ShowHeldChanges() {
        if (!changePending_) return;
        changePending_ = false;
        AnnounceChange(block_, changeNotice_);
    }

private:
    MachineBlock& block_;
    int changeNotice_;
    int changesHeld_ = 0;
    bool changePending_ = false;
};

// ---- hosted: the block lives in an inheritable memfd ----------------------------

// The environment variable that names the machine's memfd to every program of a run.
constexpr const char* kMachineEnvironmentVariable = "TARVELIN_MACHINE_FD";
// "1": the screen is drawn for a screen reader from the start.
constexpr const char* kScreenReaderVariable = "TARVELIN_SCREEN_READER";

struct HostedMachine {
    int fd = -1;
    MachineBlock* block = nullptr;
    int changeNotice = -1;  // where a presenter shows the machine (change_notice.h)
};

// Makes a new machine in an inheritable memfd (fresh block, clock started now,
// running `rate` times faster than real time). Raises std::system_error on failure.
HostedMachine CreateHostedMachine(uint32_t rate = 1);
// Maps the machine named by the environment, if any, with the change notice it
// names. Returns block == nullptr when the environment names none; raises
// std::system_error when it names a bad one.
HostedMachine JoinHostedMachine();
// The link of a program attached to a hosted machine (real clock, futex waits,
// exec), announcing its changes through `changeNotice` (< 0: none watches).
std::unique_ptr<MachineLink> MakeHostedLink(MachineBlock& block, int changeNotice = -1);
// The presenter's hold on the clock while the program cannot be seen: the
// machine clock stands still, and waits for a deadline do not run out.
void PauseMachineClock(MachineBlock& block);
void ResumeMachineClock(MachineBlock& block);
// A typist's hold on the clock while a timed question waits for its answer
// (Keyboard::answerHold). The program holds it as it begins such a wait, the
// clock standing before the wait shows as awaited; the typist lets it go once
// its key is in, or when it asks for no more holds.
void HoldClockForAnswer(MachineBlock& block);
void LetClockGoAfterAnswer(MachineBlock& block, uint32_t holdAfter);
// Machine micros of a hosted clock (what the hosted link's NowMicros gives).
int64_t HostedMachineMicros(const Clock& clock);

// For the program a presenter hosts directly: should SIGTERM come when the
// presenter is gone (its parent-death signal), give the terminal back first.
void GuardTerminalOfPresenter(MachineBlock& block);
// The same from a SIGTERM handler of the program's own (async-signal-safe):
// nothing unless the terminal is guarded and the presenter is gone.
void HandBackTerminalIfPresenterGone(const siginfo_t* info);

// ---- simulated: the block in the test's memory, a virtual clock, scripted keys ----

struct ScriptedKey {
    int64_t atMicros;  // machine time at which the key is pressed
    KeyEvent event;
};

// Thrown when a simulated program waits for something the script will never bring.
struct SimulationStalled {
    std::string what;
};

// Thrown by StartInPlace on a simulated machine: the program asked for another
// program to run in its place. Tests catch it and look at the name.
struct ProgramStartedInPlace {
    std::string path;
};

class SimulatedLink final : public MachineLink {
public:
    explicit SimulatedLink(MachineBlock& block);

    int64_t NowMicros() override;
    void WaitForKeyOrDeadline(uint32_t pushedSeen, int64_t deadlineMicros) override;
    void IdlePoll(uint32_t pushedSeen, int64_t untilMicros) override;
    // Fails with ENOENT when the file is missing, else throws ProgramStartedInPlace.
    void StartInPlace(const std::string& path) override;

    // Queues keys pressed at the given machine times (kept in time order).
    void Script(const std::vector<ScriptedKey>& keys);
    // Moves the virtual clock on, delivering the keys that fall due.
    void AdvanceTo(int64_t micros);
    // Longest virtual stretch a program may poll or wait with nothing scripted
    // before the run is declared stalled.
    int64_t stallAfterMicros = 3600LL * 1000000;

private:
    void DeliverDueKeys();
    std::deque<ScriptedKey> script_;
    int64_t idleSinceMicros_ = 0;
};

// A whole simulated machine for a test: owns the block and the link.
struct SimulatedMachine {
    SimulatedMachine();
    std::unique_ptr<MachineBlock> block;
    std::unique_ptr<SimulatedLink> link;
};

// Pushes one key event into the ring (presenter, rig, simulator). Drops the event
// when the ring is full, as a PC keyboard buffer does, and reports whether it fit.
bool PushKeyEvent(MachineBlock& block, const KeyEvent& event);

}  // namespace tarvelin
