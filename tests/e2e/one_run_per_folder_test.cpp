// SPDX-License-Identifier: GPL-3.0-or-later
// One run per program folder: while a run holds its folder (here stopped on the
// builders' loading screen), every other start from that folder shows why it
// will not go on and changes nothing; the run then goes on to the drill program
// (a stand-in that checks the bank it finds). A killed run leaves the folder
// free at once, and runs in two folders never meet.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"
#include "tests/e2e/e2e_support.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFastClock = 100;
constexpr int kLongWait = 60000;

void FillProgramFolder(const std::string& folder) {
    const std::string built = BuiltProgramsFolder();
    CopyInto(built + "/qvq.exe", folder, "qvq.exe");
    CopyInto(built + "/lexbld_9.exe", folder, "qv-rwrds.{e}");
    CopyInto(built + "/lexbld10.exe", folder, "qv-bldbl.{e}");
    CopyInto(E2eProgram("wordbank_bank_check.exe"), folder, "qv-exec.{e}");
}

// Every file and folder below `folder`, with each file's bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        contents[name] = entry.is_directory() ? "<folder>" : FileText(entry.path());
    }
    return contents;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& contents) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : contents) names.push_back(name);
    return names;
}

// Starts the system and stops the first builder in Stop mode: it then waits for
// a key with the lock held and writes nothing. At real speed Fast mode lasts
// seconds, time enough for the key.
void StartHeldAtLoadingScreen(RigRun& run, const std::string& folder) {
    StartProgram(run, folder, folder + "/qvq.exe");
    ASSERT_TRUE(TypeKeys(run, "{Until Fast}{Right}")) << ScreenDump(run);
    ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
}

void LetGo(RigRun& run) { ASSERT_TRUE(TypeKeys(run, "{Up}")) << ScreenDump(run); }

// Let go in Fast mode, the run builds the whole bank and the stand-in finds it whole.
void ExpectRunWentOnToTheDrillProgram(RigRun& run) {
    ASSERT_TRUE(WaitForText(run, "stand-in done", kLongWait)) << ScreenDump(run);
    ASSERT_EQ(WaitForExit(run, kLongWait), 0) << ScreenDump(run);
    EXPECT_EQ(Row(run, 6), "bank 21000 index 4212") << ScreenDump(run);
    EXPECT_EQ(Row(run, 9), "chain ok") << ScreenDump(run);
}

void ExpectFolderInUseScreen(const RigRun& run) {
    const std::vector<std::string> lines = {"Tarvelin is already running from this folder, in another terminal.",
                                            "Nothing has been changed here.",
                                            "Go on with it there, or end it there and start Tarvelin again."};
    ASSERT_EQ(ScreenText(run)[0].size(), 80u) << ScreenDump(run);
    for (int row = 1; row <= 25; ++row) {
        const size_t line = static_cast<size_t>(row - 10);
        const std::string expected = row >= 10 && line < lines.size() ? std::string(9, ' ') + lines[line] : "";
        EXPECT_EQ(Row(run, row), expected) << ScreenDump(run);
    }
    EXPECT_EQ(CellAt(run, 10, 10).attribute, 0x07);
}

struct SecondStart {
    const char* name;
    std::string program;  // the path started
    std::string from;     // the current folder, below the program folder
};

class OneRunPerFolder : public ::testing::Test {
protected:
    OneRunPerFolder() { FillProgramFolder(folder.path); }
    ScratchFolder folder = MakeScratchProgramFolder();
};

TEST_F(OneRunPerFolder, EveryOtherStartWhileARunHoldsTheFolderIsRefusedAndChangesNothing) {
    RigRun first;
    StartHeldAtLoadingScreen(first, folder.path);
    const auto before = FolderContents(folder.path);

    // The launcher again, and the programs a user may start by hand.
    std::vector<SecondStart> starts = {
        {"launcher", folder.path + "/qvq.exe", ""},
        {"first builder", folder.path + "/lexbld_9.exe", ""},
        {"second builder", folder.path + "/lexbld10.exe", ""},
    };
    // The drill program finds its program folder from scores, too.
    const std::string drillProgram = BuiltProgramsFolder() + "/tarvelin.exe";
    if (fs::exists(drillProgram)) starts.push_back({"drill program", drillProgram, "scores"});
    for (const SecondStart& start : starts) {
        SCOPED_TRACE(start.name);
        RigRun second;
        StartProgram(second, (fs::path(folder.path) / start.from).string(), start.program);
        ASSERT_EQ(WaitForExit(second), 1) << ScreenDump(second);
        ExpectFolderInUseScreen(second);
        EXPECT_EQ(FolderContents(folder.path), before);
    }

    LetGo(first);
    ExpectRunWentOnToTheDrillProgram(first);
    // As the stand-in leaves it: the working names, the bank, and the lock file.
    EXPECT_EQ(Names(FolderContents(folder.path)),
              (std::vector<std::string>{".tarvelin.lock", "lexbld10.exe", "lexbld_9.exe", "qvq.exe", "scores",
                                        "scores/WrdBnk4.bin", "scores/WrdFnd4.bin", "tarvelin.exe"}));
}

TEST_F(OneRunPerFolder, KilledRunLeavesTheFolderFreeForTheNextStartAtOnce) {
    {
        RigRun killed;
        StartHeldAtLoadingScreen(killed, folder.path);
        StopProgram(killed);
        ASSERT_EQ(killed.exitCode, 128 + SIGKILL);
    }
    RigRun next;
    StartProgram(next, folder.path, folder.path + "/qvq.exe", kFastClock);
    ASSERT_TRUE(WaitForText(next, "stand-in done", kLongWait)) << ScreenDump(next);
    ASSERT_EQ(WaitForExit(next, kLongWait), 0) << ScreenDump(next);
    EXPECT_EQ(Row(next, 9), "chain ok") << ScreenDump(next);
}

// The whole system as installed: a run waits at its new user's name, a second
// start is refused, and the first goes on to a drill whose questions show their
// texts, then leaves the folder as the program end does.
TEST_F(OneRunPerFolder, ARunWaitingForItsUserGoesOnToItsDrillAfterASecondStartIsRefused) {
    ScratchFolder installed = MakeScratchProgramFolder();
    ASSERT_EQ(InstallProgramFolder(installed.path), 0);
    RigRun first;
    first.seed = kReplaySeed;  // the same words and choices in every run
    StartProgram(first, installed.path, installed.path + "/qvq.exe", 5);
    HoldClockForAnswers(first, true);  // the question waits for the checks and the F7 after them
    ASSERT_TRUE(PassIntroduction(first)) << ScreenDump(first);

    const auto before = FolderContents(installed.path);
    {
        RigRun second;
        StartProgram(second, installed.path, installed.path + "/qvq.exe");
        ASSERT_EQ(WaitForExit(second), 1) << ScreenDump(second);
        ExpectFolderInUseScreen(second);
    }
    EXPECT_EQ(FolderContents(installed.path), before);

    // Then a drill of 5 words of 4 choices, at 20 words a minute for a long time allowed.
    ASSERT_TRUE(SetUpNewUser(first, "LEE", 20, 5, 4)) << ScreenDump(first);
    ASSERT_TRUE(BeginDrill(first, 4)) << ScreenDump(first);
    const std::vector<BankEntryText> bank = ReadBank(fs::path(installed.path) / "scores");
    EXPECT_NE(CorrectChoice(first, bank, 4), 0) << "the question's texts come from the bank\n" << ScreenDump(first);
    EXPECT_FALSE(BoxedHeadword(first).empty()) << ScreenDump(first);

    ASSERT_TRUE(PressUntil(first, "{F7}", [&] { return WaitForExit(first, 0).has_value(); })) << ScreenDump(first);
    EXPECT_EQ(first.exitCode, 0);
    std::vector<std::string> programFolder;
    for (const std::string& name : Names(FolderContents(installed.path))) {
        if (name.find('/') == std::string::npos) programFolder.push_back(name);
        EXPECT_EQ(name.find("scores/Wrd"), std::string::npos) << name << " outlived the run";
    }
    EXPECT_EQ(programFolder,
              (std::vector<std::string>{".tarvelin.lock", "QV-BldBl.{E}", "QV-Exec.{E}", "QV-Flash.{E}", "QV-RWrds.{E}",
                                        "lists", "qv-doc.exe", "qv-doc.txt", "qvq.exe", "scores"}));
}

// Two users, or TARVELIN_HOME set apart: each run holds only its own folder.
TEST_F(OneRunPerFolder, RunsInTwoFoldersGoOnSideBySide) {
    ScratchFolder other = MakeScratchProgramFolder();
    FillProgramFolder(other.path);
    RigRun here;
    RigRun there;
    StartHeldAtLoadingScreen(here, folder.path);
    StartHeldAtLoadingScreen(there, other.path);
    LetGo(here);
    LetGo(there);
    ExpectRunWentOnToTheDrillProgram(here);
    ExpectRunWentOnToTheDrillProgram(there);
}

}  // namespace
}  // namespace tarvelin
