// SPDX-License-Identifier: GPL-3.0-or-later
// Key scripts typed by the rig reach a real program as the key codes a PC gives,
// each one when the program waits for it.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace tarvelin {
namespace {

TEST(RigKeys, ProgramReadsThePcKeyCodes) {
    struct Case {
        const char* script;
        const char* code;
    };
    const Case cases[] = {
        {"a", "97"},          {"Z", "90"},        {"5", "53"},
        {"{Enter}", "13"},    {"{Esc}", "27"},    {"{Space}", "32"},
        {"{Backspace}", "8"}, {"{Tab}", "9"},     {"{F1}", "0;59"},
        {"{F3}", "0;61"},     {"{F7}", "0;65"},   {"{Shift+F3}", "0;86"},
        {"{Up}", "0;72"},     {"{Down}", "0;80"}, {"{Left}", "0;75"},
        {"{Right}", "0;77"},  {"{Ctrl+c}", "3"},  {"{Alt+x}", "0;45"},
        {"{{", "123"},        {"{KP5}", "53"},    {"{Ctrl+Shift+F3}", "0;96"},
        {"q", "113"},
    };
    ScratchFolder folder = MakeScratchProgramFolder();
    RigRun run;
    StartProgram(run, folder.path, E2eProgram("key_echo.exe"), 20);
    ASSERT_TRUE(WaitForText(run, "ready")) << ScreenDump(run);

    std::string script;
    for (const Case& c : cases) script += c.script;
    ASSERT_TRUE(TypeKeys(run, script)) << ScreenDump(run);
    ASSERT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Row(run, static_cast<int>(i) + 2), cases[i].code) << "key " << cases[i].script;
    }
}

// Each key waits until the program asks for it: none is typed into the pause
// before a flush, where it would be lost.
TEST(RigKeys, EveryKeyReachesAScreenThatFlushesBeforeItWaits) {
    ScratchFolder folder = MakeScratchProgramFolder();
    RigRun run;
    StartProgram(run, folder.path, E2eProgram("pause_flush_echo.exe"), 20);
    ASSERT_TRUE(WaitForText(run, "ready")) << ScreenDump(run);
    ASSERT_TRUE(TypeKeys(run, "abcde")) << ScreenDump(run);
    ASSERT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    for (int row = 2; row <= 6; ++row) EXPECT_EQ(Row(run, row), std::string(1, static_cast<char>('a' + row - 2)));
}

// Held for answers, the clock stands while a wait the timer counts down waits
// for its key: a key typed after twenty of the machine's seconds still beats a
// five-second timer, and the clock goes on once it is in. Not held, the same
// key comes too late. The hold is asked for before the key that starts the
// timer, and the timer's five seconds (a quarter of a second of real time)
// leave the program its way from the timer to its wait on a loaded machine.
TEST(RigKeys, AClockHeldForAnswersStandsUntilTheKeyIsIn) {
    const struct {
        bool held;
        const char* shown;
    } cases[] = {{true, "in time"}, {false, "late"}};
    for (const auto& c : cases) {
        ScratchFolder folder = MakeScratchProgramFolder();
        RigRun run;
        StartProgram(run, folder.path, E2eProgram("timed_answer.exe"), 20);
        ASSERT_TRUE(WaitForText(run, "ready")) << ScreenDump(run);
        HoldClockForAnswers(run, c.held);
        ASSERT_TRUE(TypeKeys(run, "s{Wait 20000}x")) << ScreenDump(run);
        ASSERT_TRUE(WaitForText(run, "done")) << c.shown << ScreenDump(run);
        EXPECT_EQ(Row(run, 2), c.shown) << ScreenDump(run);
        EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    }
}

}  // namespace
}  // namespace tarvelin
