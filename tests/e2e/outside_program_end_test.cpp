// SPDX-License-Identifier: GPL-3.0-or-later
// An outside program started through the command interpreter ends when the
// program that started it dies: nothing would show its screen or send it keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "tests/e2e/e2e_support.h"

namespace tarvelin {
namespace {

TEST(OutsideProgramEnd, EndsWhenItsCallerIsKilled) {
    // Orphans of the run come to this process, so that it can see how they ended.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    ScratchFolder folder = MakeScratchProgramFolder();
    CopyInto(E2eProgram("command_caller.exe"), folder.path, "command_caller.exe");
    CopyInto(E2eProgram("key_echo.exe"), folder.path, "keyecho.exe");

    RigRun run;
    StartProgram(run, folder.path, folder.path + "/command_caller.exe", 1, {".", "keyecho"});
    ASSERT_TRUE(WaitForText(run, "ready")) << ScreenDump(run);  // the outside program waits for keys

    kill(run.child, SIGKILL);  // the caller alone, not its process group
    ASSERT_EQ(WaitForExit(run), 128 + SIGKILL);

    // The outside program is the one process left in the run's group.
    int status = 0;
    pid_t ended = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((ended = waitpid(-run.child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(ended, 0) << "the outside program still runs without its caller";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

}  // namespace
}  // namespace tarvelin
