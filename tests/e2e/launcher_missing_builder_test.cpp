// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher in a program folder whose first builder is missing: the error
// screen, and the end of the run with exit code 0.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/e2e_support.h"

namespace tarvelin {
namespace {

TEST(LauncherMissingBuilder, ShowsTheErrorScreenAndEnds) {
    ScratchFolder folder = MakeScratchProgramFolder();
    CopyInto(BuiltProgramsFolder() + "/qvq.exe", folder.path, "qvq.exe");
    CopyInto(BuiltProgramsFolder() + "/lexbld10.exe", folder.path, "qv-bldbl.{e}");

    RigRun run;
    StartProgram(run, folder.path, folder.path + "/qvq.exe");
    ASSERT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    std::vector<std::string> screen = ScreenText(run);
    for (int row = 1; row <= 25; ++row) {
        std::string expected;
        if (row == 10) expected = "         This file is missing.";
        if (row == 11) expected = "            QV-Rwrds.{E}";
        if (row == 12) expected = "         You should probably re-install Tarvelin.";
        EXPECT_EQ(Row(run, row), expected) << ScreenDump(run);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.path + "/scores"));
    EXPECT_TRUE(std::filesystem::exists(folder.path + "/lexbld10.exe"));
}

}  // namespace
}  // namespace tarvelin
