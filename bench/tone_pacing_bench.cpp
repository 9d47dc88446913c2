// SPDX-License-Identifier: GPL-3.0-or-later
// Real time taken by 32 one-tick silent tones on a hosted machine (budget:
// 32 ticks = 1.758 s within 1%), on an idle machine and on one whose every core
// is busy.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/machine/machine_link.h"

namespace {

using namespace tarvelin;

double SecondsFor32Tones() {
    Tone(32767, 0);  // nothing left sounding from the run before
    auto first = std::chrono::steady_clock::now();
    for (int i = 0; i < 32; ++i) Tone(32767, 1);
    Tone(32767, 1);  // returns when the 32nd has ended
    auto done = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(done - first).count();
}

void Report(const char* condition) {
    constexpr double kBudget = 32 / kTicksPerSecond;
    for (int run = 0; run < 3; ++run) {
        double seconds = SecondsFor32Tones();
        std::printf("%-28s run %d: %.4f s, %+.3f%% from %.4f s\n", condition, run + 1, seconds,
                    (seconds - kBudget) / kBudget * 100, kBudget);
    }
}

}  // namespace

int main() {
    HostedMachine machine = CreateHostedMachine();
    std::unique_ptr<MachineLink> link = MakeHostedLink(*machine.block);
    AttachMachine(*link);
    Report("idle");

    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    unsigned threads = std::thread::hardware_concurrency() + 2;
    for (unsigned i = 0; i < threads; ++i) {
        load.emplace_back([&] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    }
    char condition[64];
    std::snprintf(condition, sizeof condition, "loaded (%u busy threads)", threads);
    Report(condition);
    stop = true;
    for (std::thread& t : load) t.join();
    DetachMachine();
    return 0;
}
