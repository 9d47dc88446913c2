// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the system from a fresh program folder: the launcher, both word-bank
// builders in Fast mode, and the drill program's start, here a stand-in that
// checks the bank it finds; and the screens the chain ends on when it cannot go on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/e2e/e2e_support.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

class WordBankChain : public ::testing::Test {
protected:
    WordBankChain() {
        const std::string built = BuiltProgramsFolder();
        CopyInto(built + "/qvq.exe", folder.path, "qvq.exe");
        CopyInto(built + "/lexbld_9.exe", folder.path, "qv-rwrds.{e}");
        CopyInto(built + "/lexbld10.exe", folder.path, "qv-bldbl.{e}");
        CopyInto(E2eProgram("wordbank_bank_check.exe"), folder.path, "qv-exec.{e}");
    }

    // Starts qvq.exe and waits for the stand-in to finish. Fast mode shows each
    // entry for a frame of machine time, so a fast clock keeps these runs short.
    void RunSystem(RigRun& run, uint32_t clockRate = kFastClock) {
        StartProgram(run, folder.path, folder.path + "/qvq.exe", clockRate);
        ASSERT_TRUE(WaitForText(run, "stand-in done", kLongWait)) << ScreenDump(run);
        ASSERT_EQ(WaitForExit(run, kLongWait), 0) << ScreenDump(run);
    }

    static constexpr uint32_t kFastClock = 100;
    static constexpr int kLongWait = 60000;

    void ExpectCompleteBank(const RigRun& run) {
        EXPECT_EQ(Row(run, 6), "bank 21000 index 4212") << ScreenDump(run);
        EXPECT_EQ(Row(run, 7), "record 1 31 15 46 32") << ScreenDump(run);
        EXPECT_EQ(Row(run, 8), "record 268 at 16342") << ScreenDump(run);
        EXPECT_EQ(Row(run, 9), "chain ok") << ScreenDump(run);
    }

    ScratchFolder folder = MakeScratchProgramFolder();
};

TEST_F(WordBankChain, FreshFolderBuildsTheWholeBankAndStartsTheDrillProgram) {
    RigRun run;
    RunSystem(run);
    ExpectCompleteBank(run);
    // The stand-in drew on the builders' 40-column loading screen.
    EXPECT_EQ(ScreenText(run)[0].size(), 40u) << ScreenDump(run);
    EXPECT_EQ(Row(run, 22), "  Loading The Lib. #1 Ashgrove DataBase") << ScreenDump(run);
    EXPECT_EQ(Row(run, 1), "                  Fast") << ScreenDump(run);

    for (const char* name : {"lexbld_9.exe", "lexbld10.exe", "tarvelin.exe"}) {
        EXPECT_TRUE(fs::exists(fs::path(folder.path) / name)) << name;
    }
    EXPECT_FALSE(fs::exists(fs::path(folder.path) / "qv-rwrds.{e}"));
}

// The stand-in hid nothing again, as after a drill program that did not end
// normally: every rename fails, and the bank left over is written over.
TEST_F(WordBankChain, SecondStartWithWorkingNamesBuildsTheBankAgain) {
    {
        RigRun first;
        RunSystem(first);
    }
    fs::path bank = fs::path(folder.path) / "scores" / "WrdBnk4.bin";
    fs::resize_file(bank, 100);  // a bank cut short must come back whole
    RigRun second;
    RunSystem(second);
    ExpectCompleteBank(second);
}

struct PaceCase {
    uint32_t clockRate;
    double atLeastSeconds;
    double underSeconds;
};

// 351 entries, each on the screen for a frame of a 60-frame terminal: about 6 s
// at real time, which a fast clock shortens as it does every other wait.
TEST_F(WordBankChain, FastModeShowsEachEntryForAFrameOfMachineTime) {
    const PaceCase cases[] = {{1, 5.0, 1e9}, {kFastClock, 0, 5.0}};
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.clockRate);
        fs::remove_all(fs::path(folder.path) / "scores");
        RigRun run;
        const auto start = std::chrono::steady_clock::now();
        RunSystem(run, c.clockRate);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ExpectCompleteBank(run);
        EXPECT_GE(seconds, c.atLeastSeconds);
        EXPECT_LT(seconds, c.underSeconds);
    }
}

struct EndScreenCase {
    const char* name;
    void (*prepare)(const fs::path& folder);
    std::vector<std::string> rows;  // from row 10
};

// A chain that cannot go on ends on a screen that says why, and leaves no bank.
TEST_F(WordBankChain, ChainThatCannotGoOnEndsOnAScreenThatSaysWhy) {
    const EndScreenCase cases[] = {
        {"no drill program",
         [](const fs::path& at) { fs::remove(at / "qv-exec.{e}"); },
         {"This file is missing.", "   TARVELIN.EXE", "You should probably re-install Tarvelin."}},
        {"scores a file",
         [](const fs::path& at) { WriteFile(at / "scores", "a file"); },
         {"The word bank could not be written.", "   scores\\WrdBnk4.bin", "scores is a file, not a folder.",
          "The unfinished word bank has been deleted.", "Start Tarvelin again once this is put right."}},
    };
    for (const EndScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder own = MakeScratchProgramFolder();
        const fs::path at(own.path);
        CopyInto(folder.path + "/qvq.exe", own.path, "qvq.exe");
        CopyInto(folder.path + "/qv-rwrds.{e}", own.path, "qv-rwrds.{e}");
        CopyInto(folder.path + "/qv-bldbl.{e}", own.path, "qv-bldbl.{e}");
        CopyInto(folder.path + "/qv-exec.{e}", own.path, "qv-exec.{e}");
        c.prepare(at);

        RigRun run;
        StartProgram(run, own.path, own.path + "/qvq.exe", kFastClock);
        ASSERT_EQ(WaitForExit(run, kLongWait), 0) << ScreenDump(run);
        ASSERT_EQ(ScreenText(run)[0].size(), 80u) << ScreenDump(run);
        for (int row = 1; row <= 25; ++row) {
            const size_t line = static_cast<size_t>(row - 10);
            const std::string expected = row >= 10 && line < c.rows.size() ? std::string(9, ' ') + c.rows[line] : "";
            EXPECT_EQ(Row(run, row), expected) << ScreenDump(run);
        }
        EXPECT_FALSE(fs::exists(at / "scores" / "WrdBnk4.bin"));
        EXPECT_FALSE(fs::exists(at / "scores" / "WrdFnd4.bin"));
    }
}

}  // namespace
}  // namespace tarvelin
