// The start of the system from a fresh program folder: the launcher, both word-bank
// builders in Fast mode, and the drill program's start, here a stand-in that
// checks the bank it finds.
#include <gtest/gtest.h>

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

    // Starts qvq.exe and waits for the stand-in to finish.
    void RunSystem(RigRun& run) {
        StartProgram(run, folder.path, folder.path + "/qvq.exe");
        ASSERT_TRUE(WaitForText(run, "stand-in done")) << ScreenDump(run);
        ASSERT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    }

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

}  // namespace
}  // namespace tarvelin
