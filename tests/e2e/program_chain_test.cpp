// SPDX-License-Identifier: GPL-3.0-or-later
// RunProgram on a hosted machine: the next program takes over the process and the
// machine, and loads the handoff word the first one stored.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace tarvelin {
namespace {

TEST(ProgramChain, SecondProgramLoadsTheHandoffWord) {
    ScratchFolder folder = MakeScratchProgramFolder();
    CopyInto(E2eProgram("handoff_first.exe"), folder.path, "handoff_first.exe");
    CopyInto(E2eProgram("handoff_second.exe"), folder.path, "handoff_second.exe");

    RigRun run;
    StartProgram(run, folder.path, folder.path + "/handoff_first.exe");
    ASSERT_EQ(WaitForExit(run), 0) << ScreenDump(run);

    EXPECT_EQ(Row(run, 1), "handoff word 16342") << ScreenDump(run);
    // The program that could not start raised "file not found" in the caller, which went on.
    EXPECT_EQ(Row(run, 2), "missing program: error 53") << ScreenDump(run);
    EXPECT_EQ(Row(run, 3), "") << ScreenDump(run);
}

}  // namespace
}  // namespace tarvelin
