// SPDX-License-Identifier: GPL-3.0-or-later
// The user list and the set-up screens on a real hosted pair under a
// pseudo-terminal: how soon a list of 250 users is ready to scroll, against the
// silent tones its reading sounds, and the processor time of the program and
// its presenter while the list, the name field, the set-up key reader and the
// reading-speed timing loop wait for a key.
// Budgets: ready within the tones' time plus 10%; the reading's own cost the same
// for each user however many there are; under 0.5% of one core.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/hosted_pair.h"
#include "console/console.h"
#include "console/machine/machine_link.h"
#include "mainflow/session_state.h"
#include "users/users.h"

namespace {

using namespace tarvelin;
namespace fs = std::filesystem;

constexpr double kMeasureSeconds = 5;
constexpr int kListedUsers = 250;
constexpr double kTickSeconds = 1 / 18.2;

void AddUsers(const fs::path& folder, int count) {
    for (int i = 0; i < count; ++i) {
        std::ofstream(folder / ("Usr" + std::to_string(10000 + i) + ".PTS"))
            << "\"User " << i << "\",\"03-01-26\",\"08:00\",10,3,100,30,20\r\n";
    }
}

// ---- the program side ----------------------------------------------------------

// "MODE FOLDER": the folder holds the users and, for "ready", gets the result.
void UsersProgram(const std::string& argument) {
    const size_t blank = argument.find(' ');
    const std::string mode = argument.substr(0, blank);
    const fs::path folder = argument.substr(blank + 1);
    fs::current_path(folder);
    SessionState session;
    std::string chosen;
    if (mode == "ready") {
        const auto start = std::chrono::steady_clock::now();
        ShowUserDirectory(session, chosen, [] { EndProgram(); });  // the measuring side types n until it returns
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::ofstream(folder / "ready.txt") << elapsed.count() << "\n";
    } else if (mode == "list") {
        ShowUserDirectory(session, chosen, [] { EndProgram(); });
    } else if (mode == "name" || mode == "notice") {
        if (mode == "notice") {
            session.userName = "User 1";
            session.historyFileName = "Usr10001.PTS";
        }
        SetUpDrill(session, [] { EndProgram(); });
    } else if (mode == "reading") {
        session.userName = "User 1";
        session.settings = {10, 4, 100};
        MeasureReadingSpeed(session);
    }
}

// ---- the measuring side ----------------------------------------------------------

using namespace tarvelin::bench;

fs::path MakeFolder(int users) {
    char pattern[] = "/tmp/tarvelin-users-bench-XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    AddUsers(folder, users);
    return folder;
}

void MeasureReady(const char* self) {
    const fs::path folder = MakeFolder(kListedUsers);
    Pair pair = StartPair(self, "--users", "ready " + folder.string(), 0);
    // n again and again: the keyboard is flushed while the list is read, so the
    // first n the list can take ends it as soon as it is ready.
    const double until = Now() + 30;
    while (!fs::exists(folder / "ready.txt") && Now() < until) {
        if (write(pair.terminal, "n", 1) != 1) break;
        Drain(pair, Now() + 0.01);
    }
    StopPair(pair, "");
    double seconds = -1;
    std::ifstream(folder / "ready.txt") >> seconds;
    // The lines of the listing: its heading and totals, and one a file.
    const int lines = kListedUsers + 5;
    const double tones = (1 + 0.5 * lines) * kTickSeconds;
    std::printf("  %d users ready to scroll in %.3f s; their silent tones take %.3f s (budget %.3f s)\n", kListedUsers,
                seconds, tones, tones * 1.1);
    fs::remove_all(folder);
}

// On a simulated machine, whose clock skips the silent tones: the processor time
// of reading the list alone, which should grow in step with the users.
void MeasureReadingCost(int users) {
    const fs::path folder = MakeFolder(users);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    SimulatedMachine machine;
    AttachMachine(*machine.link);
    // n once the list is read (the reading flushes the keys typed before that):
    // later than a whole tick a line.
    const double readingSeconds = (users + 10) * kTickSeconds;
    machine.link->Script(
        {{machine.link->NowMicros() + static_cast<int64_t>((readingSeconds + 60) * 1e6), KeyEvent{49, 0, 'n', 0}}});
    SessionState session;
    std::string chosen;
    const double start = CpuSeconds(getpid());
    ShowUserDirectory(session, chosen, [] { EndProgram(); });
    const double spent = CpuSeconds(getpid()) - start;
    DetachMachine();
    fs::current_path(before);
    std::printf("  %5d users read in %.3f s of processor time, %.1f us a user\n", users, spent, spent / users * 1e6);
    fs::remove_all(folder);
}

void MeasureWaiting(const char* self, const char* mode, const char* label, double settleSeconds) {
    const fs::path folder = MakeFolder(3);
    Pair pair = StartPair(self, "--users", std::string(mode) + " " + folder.string(), settleSeconds);
    const CpuShare share = MeasureCpu(pair, kMeasureSeconds);
    std::printf("  %-28s program %.3f%%  presenter %.3f%%  together %.3f%% of one core (budget 0.5%%)\n", label,
                share.programPercent, share.presenterPercent, share.programPercent + share.presenterPercent);
    StopPair(pair, "");
    fs::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--users") == 0) {
        const std::string argument = argv[2];
        return RunConsoleProgram(argc, argv, [&] { UsersProgram(argument); });
    }
    std::printf("user_directory_bench: the user list and set-up screens, hosted under a pseudo-terminal\n");
    MeasureReady(argv[0]);
    for (int users : {250, 1000, 5000}) MeasureReadingCost(users);
    MeasureWaiting(argv[0], "list", "user list waiting", 1.5);
    MeasureWaiting(argv[0], "name", "name field waiting", 1.5);
    MeasureWaiting(argv[0], "notice", "set-up key waiting", 1.5);
    MeasureWaiting(argv[0], "reading", "reading-speed timing loop", 3);
    return 0;
}
