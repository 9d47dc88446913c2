// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's clock (ticks of 1/18.2 s since midnight, date and time) and the
// random generator.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "console_state.h"
#include "operation.h"
#include "console/waiting.h"

namespace tarvelin {
namespace {

constexpr int64_t kMicrosPerDay = 86400LL * 1000000;
// A clock read straight after the last one is a loop that only watches the clock.
constexpr uint64_t kTightClockLoopOperations = 1;

struct WallTime {
    int64_t dayNumber;  // days since 1970-01-01
    int64_t microsOfDay;
};

WallTime Wall() {
    const Clock& clock = Block().clock;
    int64_t micros = clock.epochWallMicros + MachineNow();
    return {clock.epochDayOffset + micros / kMicrosPerDay, micros % kMicrosPerDay};
}

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

double SecondsSinceMidnight() {
    return RunOperation([] {
        PacePoll(Con().polling.clockRead, kTightClockLoopOperations);
        auto ticks = std::floor(static_cast<double>(Wall().microsOfDay) * kTicksPerSecond / 1e6);
        return ticks / kTicksPerSecond;
    });
}

std::string DateText() {
    return RunOperation([] {
        std::chrono::year_month_day day{std::chrono::sys_days(std::chrono::days(Wall().dayNumber))};
        char text[16];
        std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(day.month()),
                      static_cast<unsigned>(day.day()), static_cast<int>(day.year()));
        return std::string(text);
    });
}

std::string TimeText() {
    return RunOperation([] {
        int64_t seconds = Wall().microsOfDay / 1000000;
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
        return std::string(text);
    });
}

void SeedRandom(double seed) {
    RunOperation([&] {
        uint64_t bits = Block().seedWord;
        if (bits == 0) std::memcpy(&bits, &seed, sizeof bits);
        // Mixed into the old state, so reseeding twice within one clock tick
        // (the programs reseed before every draw) still gives fresh numbers.
        uint64_t& state = Con().randomState;
        state = SplitMix(bits) ^ (state * 0x9E3779B97F4A7C15ULL);
    });
}

double RandomUnit() {
    return RunOperation([] { return static_cast<double>(SplitMix(Con().randomState) >> 11) * 0x1.0p-53; });
}

}  // namespace tarvelin
