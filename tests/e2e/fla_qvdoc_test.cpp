// SPDX-License-Identifier: GPL-3.0-or-later
// qv-doc.exe as built, under the rig: started from another folder it finds the
// guide next to itself, pages to the end and returns with exit code 0 on Esc.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace tarvelin {
namespace {

TEST(QvDoc, FindsItsGuideBesideItselfPagesToTheEndAndReturns) {
    ScratchFolder folder = MakeScratchProgramFolder();
    RigRun run;
    StartProgram(run, folder.path, BuiltProgramsFolder() + "/qv-doc.exe", 1);
    ASSERT_TRUE(WaitForText(run, "THE USER'S GUIDE")) << ScreenDump(run);
    ASSERT_TRUE(TypeKeys(run, "{PgDn}{Until Lines 24-}{End}{Until end of the guide}{Esc}")) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    EXPECT_NE(Row(run, 25).find("Esc Q"), std::string::npos) << ScreenDump(run);
}

}  // namespace
}  // namespace tarvelin
