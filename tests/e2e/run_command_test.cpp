// SPDX-License-Identifier: GPL-3.0-or-later
// RunCommand on a hosted machine: outside programs are found by name in the
// current folder, then in the program folder, and draw on the caller's screen;
// a name found nowhere gets the interpreter's message and the caller goes on.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace tarvelin {
namespace {

TEST(RunCommand, FindsOutsideProgramsInTheCurrentThenTheProgramFolder) {
    ScratchFolder folder = MakeScratchProgramFolder();
    CopyInto(E2eProgram("command_caller.exe"), folder.path, "command_caller.exe");
    CopyInto(E2eProgram("outside_echo.exe"), folder.path, "far.exe");
    CopyInto(E2eProgram("outside_echo.exe"), folder.path, "scores/near.exe");
    CopyInto(E2eProgram("outside_echo.exe"), folder.path, "scores/both.exe");
    CopyInto(E2eProgram("handoff_second.exe"), folder.path, "both.exe");  // would write on row 1

    RigRun run;
    StartProgram(run, folder.path, folder.path + "/command_caller.exe", 1,
                 {"scores", "near 2 from the current folder", "Far 3 from the program folder",
                  "both 4 the current folder first", "nosuch 5"});
    ASSERT_EQ(WaitForExit(run), 0) << ScreenDump(run);

    EXPECT_EQ(Row(run, 1), "") << ScreenDump(run);
    EXPECT_EQ(Row(run, 2), "from the current folder") << ScreenDump(run);
    EXPECT_EQ(Row(run, 3), "from the program folder") << ScreenDump(run);
    EXPECT_EQ(Row(run, 4), "the current folder first") << ScreenDump(run);
    EXPECT_EQ(Row(run, 5), "Bad command or file name") << ScreenDump(run);
    EXPECT_EQ(Row(run, 20), "caller went on") << ScreenDump(run);
}

TEST(RunCommand, ShowsTheMessageOfAnOutsideProgramThatDiedAndGoesOn) {
    ScratchFolder folder = MakeScratchProgramFolder();
    CopyInto(E2eProgram("command_caller.exe"), folder.path, "command_caller.exe");
    CopyInto(E2eProgram("outside_failing.exe"), folder.path, "scores/failing.exe");

    RigRun run;
    StartProgram(run, folder.path, folder.path + "/command_caller.exe", 1, {"scores", "failing"});
    ASSERT_EQ(WaitForExit(run), 0) << ScreenDump(run);

    EXPECT_EQ(Row(run, 2), "Error 5: illegal function call") << ScreenDump(run);
    EXPECT_EQ(Row(run, 20), "caller went on") << ScreenDump(run);
    EXPECT_STREQ(run.machine.block->lastError, "") << "the run ended well: nothing left to report";
}

}  // namespace
}  // namespace tarvelin
