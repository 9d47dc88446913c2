// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

#include "console/machine/change_notice.h"
#include "console/machine/futex.h"
#include "console/machine/machine_link.h"

extern char** environ;

namespace tarvelin {
namespace {

int64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Longest single sleep while the clock stands: the presenter's resume wakes the
// waiters, this is only a safety net. A running clock's deadline is slept to
// at once (the rate is fixed when the machine is made).
constexpr int64_t kLongestSleepMicros = 250000;
// A wait this short is spun out: a sleep would cost a wake-up and be no closer
// to its time (the timer's slack is 50 us). It keeps the processor: on a loaded
// machine a yield gives it away for a whole slice, milliseconds. Two tones
// queued back to back make one: the second waits a fraction of a millisecond
// for the first to end, and must not come a slice after it.
constexpr int64_t kLongestSpinMicros = 1000;

class HostedLink final : public MachineLink {
public:
    using MachineLink::MachineLink;

    int64_t NowMicros() override { return HostedMachineMicros(Block().clock); }

    void WaitForKeyOrDeadline(uint32_t pushedSeen, int64_t deadlineMicros) override {
        Wait(pushedSeen, deadlineMicros, kLongestSpinMicros);
    }

    // A polling program comes back at once: no spin, it sleeps to its next tick.
    void IdlePoll(uint32_t pushedSeen, int64_t untilMicros) override { Wait(pushedSeen, untilMicros, 0); }

    void StartInPlace(const std::string& path) override {
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        execve(path.c_str(), argv, environ);
    }

private:
    // Sleeps until a key beyond `pushedSeen` or the deadline; a deadline
    // closer than `spinMicros` of real time is waited for awake.
    void Wait(uint32_t pushedSeen, int64_t deadlineMicros, int64_t spinMicros) {
        int64_t sleep = -1;  // no deadline: only a key ends the wait
        if (deadlineMicros != kNoDeadline) {
            int64_t left = deadlineMicros - NowMicros();
            if (left <= 0) return;
            // A paused clock gets nowhere near the deadline: the presenter's
            // resume wakes the waiters, the limit is only a safety net.
            const bool paused = Block().clock.pausedAtMonotonicMicros.load() != 0;
            sleep = paused ? kLongestSleepMicros : left / std::max<uint32_t>(Block().clock.rate, 1) + 1;
            if (!paused && sleep <= spinMicros) {
                // A clock paused meanwhile would hold the deadline off: the caller waits again, asleep.
                while (Block().keyboard.pushed.load() == pushedSeen && NowMicros() < deadlineMicros &&
                       Block().clock.pausedAtMonotonicMicros.load() == 0) {
                }
                return;
            }
        }
        FutexWait(Block().keyboard.pushed, pushedSeen, sleep);
    }
};

}  // namespace

int64_t HostedMachineMicros(const Clock& clock) {
    const uint32_t rate = std::max<uint32_t>(clock.rate, 1);
    for (;;) {
        const uint32_t before = clock.sequence.load();
        const int64_t epoch = clock.epochMonotonicMicros.load();
        const int64_t pausedAt = clock.pausedAtMonotonicMicros.load();
        if ((before & 1) == 0 && clock.sequence.load() == before) {
            return ((pausedAt != 0 ? pausedAt : MonotonicMicros()) - epoch) * rate;
        }
    }
}

void PauseMachineClock(MachineBlock& block) {
    Clock& clock = block.clock;
    if (clock.pausedAtMonotonicMicros.load() != 0) return;
    clock.pausedAtMonotonicMicros.store(MonotonicMicros());
}

void ResumeMachineClock(MachineBlock& block) {
    Clock& clock = block.clock;
    const int64_t pausedAt = clock.pausedAtMonotonicMicros.load();
    if (pausedAt == 0) return;
    clock.sequence.fetch_add(1);
    clock.epochMonotonicMicros.fetch_add(MonotonicMicros() - pausedAt);
    clock.pausedAtMonotonicMicros.store(0);
    clock.sequence.fetch_add(1);
    // Waiters slept with a paused clock's limit: let them look at their deadlines again.
    WakeKeyWaiters(block);
}

void HoldClockForAnswer(MachineBlock& block) {
    std::atomic<uint32_t>& hold = block.keyboard.answerHold;
    if (hold.load() != kAnswerHoldOn) return;
    PauseMachineClock(block);
    uint32_t expected = kAnswerHoldOn;
    // The typist asked for no more holds meanwhile: the clock goes on.
    if (!hold.compare_exchange_strong(expected, kAnswerHoldHeld)) ResumeMachineClock(block);
}

void LetClockGoAfterAnswer(MachineBlock& block, uint32_t holdAfter) {
    if (block.keyboard.answerHold.exchange(holdAfter) == kAnswerHoldHeld) ResumeMachineClock(block);
}

HostedMachine CreateHostedMachine(uint32_t rate) {
    HostedMachine machine;
    machine.fd = memfd_create("tarvelin-machine", 0);  // inherited by every program of the run
    if (machine.fd < 0) throw std::system_error(errno, std::generic_category(), "memfd_create");
    if (ftruncate(machine.fd, sizeof(MachineBlock)) != 0) {
        throw std::system_error(errno, std::generic_category(), "ftruncate");
    }
    void* memory = mmap(nullptr, sizeof(MachineBlock), PROT_READ | PROT_WRITE, MAP_SHARED, machine.fd, 0);
    if (memory == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "mmap");
    machine.block = static_cast<MachineBlock*>(memory);
    InitialiseMachineBlock(*machine.block);
    // Asked for before a user is known (the tarvelin command's --screen-reader
    // sets it): the first screens are drawn for the reader too.
    const char* reader = std::getenv(kScreenReaderVariable);
    machine.block->display.screenReader = reader != nullptr && std::string(reader) == "1";

    Clock& clock = machine.block->clock;
    clock.rate = std::max<uint32_t>(rate, 1);
    clock.epochMonotonicMicros = MonotonicMicros();
    auto wall = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
    std::tm local{};
    localtime_r(&seconds, &local);
    int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(wall.time_since_epoch()).count() % 1000000;
    clock.epochWallMicros =
        (static_cast<int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000000 + micros;
    std::chrono::year_month_day day{std::chrono::year(local.tm_year + 1900),
                                    std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                    std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    clock.epochDayOffset = std::chrono::sys_days(day).time_since_epoch().count();

    setenv(kMachineEnvironmentVariable, std::to_string(machine.fd).c_str(), 1);
    return machine;
}

HostedMachine JoinHostedMachine() {
    HostedMachine machine;
    const char* named = std::getenv(kMachineEnvironmentVariable);
    if (named == nullptr || *named == '\0') return machine;
    machine.fd = std::atoi(named);
    struct stat status {};
    if (fstat(machine.fd, &status) != 0 || status.st_size != static_cast<off_t>(sizeof(MachineBlock))) {
        throw std::system_error(EINVAL, std::generic_category(), "the machine named by the environment");
    }
    void* memory = mmap(nullptr, sizeof(MachineBlock), PROT_READ | PROT_WRITE, MAP_SHARED, machine.fd, 0);
    if (memory == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "mmap");
    machine.block = static_cast<MachineBlock*>(memory);
    if (machine.block->magic != kMachineMagic || machine.block->version != kMachineVersion) {
        throw std::system_error(EINVAL, std::generic_category(), "machine of another version");
    }
    machine.changeNotice = JoinChangeNotice();
    return machine;
}

std::unique_ptr<MachineLink> MakeHostedLink(MachineBlock& block, int changeNotice) {
    return std::make_unique<HostedLink>(block, changeNotice);
}

}  // namespace tarvelin
