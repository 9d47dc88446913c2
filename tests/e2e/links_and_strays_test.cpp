// SPDX-License-Identifier: GPL-3.0-or-later
// Links and strays in the program folder, on the real file system: a scores
// that is a link to a folder elsewhere, links where the programs' own files go,
// a history file that is a link, and a pipe or a folder where the user listing
// goes. Nothing outside the program folder and its scores is written, run,
// renamed or made, and the program end leaves the program folder as always.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClockRate = 20;

const std::string kAnnLine = "\"ANN\",\"11-30-26\",\"09:15\",5,3,500,75,40\r\n";

// The names in a folder, sorted.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool IsRegularFileAtName(const fs::path& path) { return fs::is_regular_file(fs::symlink_status(path)); }

class LinksAndStrays : public ::testing::Test {
protected:
    LinksAndStrays() { EXPECT_EQ(InstallProgramFolder(folder.path), 0); }

    void Start(RigRun& run) { StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate); }

    // ANN's history file, and a folder where the listing goes: the user list
    // says the listing cannot be made.
    void ToAListingThatCannotBeMade(RigRun& run) {
        WriteFile(scores / "Usr10001.PTS", kAnnLine);
        fs::create_directory(scores / "FileList.Txt");
        Start(run);
        ASSERT_TRUE(PassIntroductionToTheList(run)) << ScreenDump(run);
        ASSERT_TRUE(WaitForText(run, "The List Of Previous Users Cannot Be Made")) << ScreenDump(run);
    }

    // A drill of one word for a new user, let run out, then the program end.
    void OneDrillThenTheEnd(RigRun& run, const std::string& name) {
        ASSERT_TRUE(SetUpNewUser(run, name, 500, 1, 3)) << ScreenDump(run);
        ASSERT_TRUE(BeginDrill(run, 3)) << ScreenDump(run);
        ASSERT_TRUE(LetEveryQuestionRunOut(run, 1, 3, After::FinalScore)) << ScreenDump(run);
        ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, name)) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
        EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
        EXPECT_EQ(ProgramEndLeftovers(folder.path), "");
    }

    ScratchFolder folder = MakeScratchProgramFolder();
    ScratchFolder other = MakeScratchProgramFolder();  // a folder elsewhere, outside the program folder
    fs::path scores = fs::path(folder.path) / "scores";
    fs::path elsewhere = fs::path(other.path);
};

// scores kept in a folder elsewhere (a synced drive, say), reached by a link.
// The folder above the link's target holds a drill program of its own, which
// writes a mark when it runs.
TEST_F(LinksAndStrays, ALinkedScoresLeavesF1AndTheProgramEndInTheProgramFolder) {
    fs::rename(scores, elsewhere / "scores");
    fs::create_directory_symlink(elsewhere / "scores", scores);
    const fs::path mark = elsewhere / "ran";
    WriteFile(elsewhere / "tarvelin.exe", "#!/bin/sh\necho ran > '" + mark.string() + "'\n");
    fs::permissions(elsewhere / "tarvelin.exe", fs::perms::owner_all);
    const std::vector<std::string> before = Entries(elsewhere);

    RigRun run;
    Start(run);
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
    ASSERT_TRUE(SetUpNewUser(run, "RAY", 500, 1, 3)) << ScreenDump(run);
    ASSERT_TRUE(BeginDrill(run, 3)) << ScreenDump(run);
    // F1: the drill program of the program folder starts anew.
    ASSERT_TRUE(PressUntil(run, "{F1}", [&] { return Shows(run, "Please Press <Enter> To Continue . . . ."); }))
        << ScreenDump(run);
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
    OneDrillThenTheEnd(run, "RAY");

    EXPECT_FALSE(fs::exists(mark)) << "the program above the link's target ran";
    EXPECT_EQ(Entries(elsewhere), before) << "nothing renamed, made or locked above the link's target";
    EXPECT_TRUE(fs::exists(fs::path(folder.path) / ".tarvelin.lock"));
    EXPECT_TRUE(fs::is_symlink(scores));
    const fs::path rayFile = HistoryFileOf(elsewhere / "scores", "RAY");
    ASSERT_FALSE(rayFile.empty()) << "the history files are kept in the linked scores";
}

// Links where the builders write the bank and the user list its listing: each
// is replaced by a file of the program's own, and what they led to is kept.
TEST_F(LinksAndStrays, LinksWhereTheProgramsOwnFilesGoAreReplacedNotWrittenThrough) {
    WriteFile(scores / "Usr10001.PTS", kAnnLine);
    const std::vector<std::string> names = {"WrdBnk4.bin", "WrdFnd4.bin", "FileList.Txt"};
    for (const std::string& name : names) {
        WriteFile(elsewhere / name, "precious " + name);
        fs::create_symlink(elsewhere / name, scores / name);
    }

    RigRun run;
    Start(run);
    ASSERT_TRUE(PassIntroductionToTheList(run)) << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return ListRowOf(run, "ANN") != 0; })) << ScreenDump(run);
    for (const std::string& name : names) {
        EXPECT_TRUE(IsRegularFileAtName(scores / name)) << name;
        EXPECT_EQ(FileText(elsewhere / name), "precious " + name);
    }
    EXPECT_GT(fs::file_size(scores / "WrdBnk4.bin"), 1000u) << "the bank was built in its place";
    StopProgram(run);
}

// A history file that is a link is neither read nor added to: its user is
// listed with a mark and told of when chosen, a new user of that name is
// warned and drills into a file of its own, and the link's target keeps its bytes.
TEST_F(LinksAndStrays, AHistoryFileThatIsALinkIsListedMarkedAndNeverWritten) {
    WriteFile(elsewhere / "ann.txt", kAnnLine);
    fs::create_symlink(elsewhere / "ann.txt", scores / "Usr10001.PTS");

    RigRun run;
    Start(run);
    ASSERT_TRUE(PassIntroductionToTheList(run)) << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return ListRowOf(run, "ANN") != 0; })) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, "link: not used")) << ScreenDump(run);
    ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] {
        return Shows(run, "Usr10001.PTS is a link: Tarvelin does not follow links in scores");
    })) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "n", [&] { return Shows(run, "Type A New User-name"); })) << ScreenDump(run);
    ASSERT_TRUE(TypeKeys(run, "ANN{Enter}")) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "Usr10001.PTS of this name is a link")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Reading Speed"); })) << ScreenDump(run);
    ASSERT_TRUE(SelectDrillSettings(run, "ANN", 500, 1, 3)) << ScreenDump(run);
    ASSERT_TRUE(BeginDrill(run, 3)) << ScreenDump(run);
    ASSERT_TRUE(LetEveryQuestionRunOut(run, 1, 3, After::FinalScore)) << ScreenDump(run);
    ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "ANN")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    EXPECT_EQ(ProgramEndLeftovers(folder.path), "");

    EXPECT_EQ(FileText(elsewhere / "ann.txt"), kAnnLine);
    EXPECT_TRUE(fs::is_symlink(scores / "Usr10001.PTS"));
    std::vector<std::string> drills;
    for (const fs::path& file : HistoryFiles(scores)) {
        if (IsRegularFileAtName(file)) drills.push_back(FileText(file));
    }
    ASSERT_EQ(drills.size(), 1u);
    EXPECT_EQ(CrlfLines(drills[0]).size(), 1u) << drills[0];
    EXPECT_EQ(drills[0].rfind("\"ANN\",", 0), 0u) << drills[0];
}

TEST_F(LinksAndStrays, ANamedPipeWhereTheListingGoesNeverHoldsUpTheUserList) {
    WriteFile(scores / "Usr10001.PTS", kAnnLine);
    ASSERT_EQ(mkfifo((scores / "FileList.Txt").c_str(), 0644), 0);

    RigRun run;
    Start(run);
    ASSERT_TRUE(PassIntroductionToTheList(run)) << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return ListRowOf(run, "ANN") != 0; })) << ScreenDump(run);
    EXPECT_TRUE(IsRegularFileAtName(scores / "FileList.Txt"));
    StopProgram(run);
}

// A folder where the listing goes: the list says it cannot be made, and no one
// is taken for a new user; with the folder gone, Enter lists the users again.
TEST_F(LinksAndStrays, AFolderWhereTheListingGoesIsToldAndTheUsersKept) {
    RigRun run;
    ASSERT_NO_FATAL_FAILURE(ToAListingThatCannotBeMade(run));
    EXPECT_TRUE(ShowsSoon(run, "FileList.Txt in scores is not a file: remove or rename it.")) << ScreenDump(run);
    ASSERT_TRUE(TypeKeys(run, "n{Wait 500}")) << ScreenDump(run);
    EXPECT_FALSE(Shows(run, "Type A New User-name")) << ScreenDump(run);

    fs::remove(scores / "FileList.Txt");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return ListRowOf(run, "ANN") != 0; })) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "n", [&] { return Shows(run, "Type A New User-name"); })) << ScreenDump(run);
    OneDrillThenTheEnd(run, "BO");
    EXPECT_EQ(FileText(scores / "Usr10001.PTS"), kAnnLine);
    EXPECT_EQ(HistoryFiles(scores).size(), 2u);
}

TEST_F(LinksAndStrays, F7LeavesFromAListingThatCannotBeMadeWithTheUsualProgramEnd) {
    RigRun run;
    ASSERT_NO_FATAL_FAILURE(ToAListingThatCannotBeMade(run));
    ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    EXPECT_EQ(ProgramEndLeftovers(folder.path), "");
    EXPECT_EQ(HistoryFiles(scores).size(), 1u);
}

}  // namespace
}  // namespace tarvelin
