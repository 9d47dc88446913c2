// SPDX-License-Identifier: GPL-3.0-or-later
// Both word-bank builders in Fast mode, as real programs on a hosted machine with
// no presenter: lexbld_9.exe starts lexbld10.exe in its place, which starts a
// tarvelin.exe that ends at once. Fast mode holds each of the 351 entries for a
// frame (1/60 s) of machine time: about 5.9 s at real time, a few milliseconds
// under a fast clock. Budget: well under a second of processor time for both.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/machine/machine_link.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

double CpuSecondsOfChildren() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    double wallMedian, wallWorst, cpuMedian, cpuWorst;
};

// `runs` runs of the chain on a machine whose clock runs `rate` times real time;
// false when a run did not build the whole bank.
bool MeasureChain(const fs::path& folder, uint32_t rate, int runs, Figures& figures) {
    tarvelin::HostedMachine machine = tarvelin::CreateHostedMachine(rate);  // named to the builders by the environment
    std::vector<double> wall, cpu;
    for (int run = 0; run < runs; ++run) {
        double cpuBefore = CpuSecondsOfChildren();
        auto start = std::chrono::steady_clock::now();
        std::string path = (folder / "lexbld_9.exe").string();
        char* argv[] = {path.data(), nullptr};
        pid_t child = -1;
        if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
            std::perror("posix_spawn");
            return false;
        }
        int status = 0;
        waitpid(child, &status, 0);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(CpuSecondsOfChildren() - cpuBefore);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            fs::file_size(folder / "scores" / "WrdBnk4.bin") != 21000 ||
            fs::file_size(folder / "scores" / "WrdFnd4.bin") != 4212 || machine.block->handoffWord != 16342) {
            std::fprintf(stderr, "run %d at rate %u did not build the whole bank\n", run + 1, rate);
            return false;
        }
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    figures = {wall[runs / 2], wall.back(), cpu[runs / 2], cpu.back()};
    return true;
}

void Report(const char* clock, int runs, const Figures& f) {
    std::printf("  %s, %d runs: wall median %.1f ms, worst %.1f ms; processor median %.1f ms, worst %.1f ms\n", clock,
                runs, f.wallMedian * 1e3, f.wallWorst * 1e3, f.cpuMedian * 1e3, f.cpuWorst * 1e3);
}

}  // namespace

int main() {
    fs::path programs = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "programs";
    fs::path folder = fs::temp_directory_path() / ("tarvelin-builders-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "scores");
    fs::copy_file(programs / "lexbld_9.exe", folder / "lexbld_9.exe");
    fs::copy_file(programs / "lexbld10.exe", folder / "lexbld10.exe");
    fs::copy_file("/bin/true", folder / "tarvelin.exe");
    fs::current_path(folder);

    constexpr int kRealTimeRuns = 3;
    constexpr int kFastRuns = 20;
    constexpr uint32_t kFastRate = 1000;
    Figures realTime{}, fast{};
    bool built = MeasureChain(folder, 1, kRealTimeRuns, realTime) && MeasureChain(folder, kFastRate, kFastRuns, fast);
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);
    if (!built) return 1;

    std::printf("both builders, Fast mode (3 program starts each, 351 entries, one frame of machine time each):\n");
    Report("clock at real time", kRealTimeRuns, realTime);
    Report("clock at 1000 x real time", kFastRuns, fast);
    std::printf("  (expected: about 5900 ms wall at real time; processor time well under 1000 ms)\n");
    return 0;
}
