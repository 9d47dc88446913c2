// Both word-bank builders in Fast mode, as real programs on a hosted machine with
// no presenter: lexbld_9.exe starts lexbld10.exe in its place, which starts a
// tarvelin.exe that ends at once. Budget: well under a second of work for both.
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

}  // namespace

int main() {
    fs::path programs = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "programs";
    fs::path folder = fs::temp_directory_path() / ("tarvelin-builders-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "scores");
    fs::copy_file(programs / "lexbld_9.exe", folder / "lexbld_9.exe");
    fs::copy_file(programs / "lexbld10.exe", folder / "lexbld10.exe");
    fs::copy_file("/bin/true", folder / "tarvelin.exe");
    fs::current_path(folder);

    tarvelin::HostedMachine machine = tarvelin::CreateHostedMachine();  // named to the builders by the environment
    constexpr int kRuns = 20;
    std::vector<double> wall, cpu;
    for (int run = 0; run < kRuns; ++run) {
        fs::remove(folder / "scores" / "WrdBnk4.bin");
        fs::remove(folder / "scores" / "WrdFnd4.bin");
        double cpuBefore = CpuSecondsOfChildren();
        auto start = std::chrono::steady_clock::now();
        std::string path = (folder / "lexbld_9.exe").string();
        char* argv[] = {path.data(), nullptr};
        pid_t child = -1;
        if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
            std::perror("posix_spawn");
            return 1;
        }
        int status = 0;
        waitpid(child, &status, 0);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(CpuSecondsOfChildren() - cpuBefore);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            fs::file_size(folder / "scores" / "WrdBnk4.bin") != 21000 ||
            fs::file_size(folder / "scores" / "WrdFnd4.bin") != 4212 || machine.block->handoffWord != 16342) {
            std::fprintf(stderr, "run %d did not build the whole bank\n", run + 1);
            return 1;
        }
    }
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);

    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("both builders, Fast mode, %d runs (3 program starts each, 351 entries):\n", kRuns);
    std::printf("  wall time: median %.1f ms, worst %.1f ms\n", wall[kRuns / 2] * 1e3, wall.back() * 1e3);
    std::printf("  processor time: median %.1f ms, worst %.1f ms (budget: well under 1000 ms)\n",
                cpu[kRuns / 2] * 1e3, cpu.back() * 1e3);
    return 0;
}
