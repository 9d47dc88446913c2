// SPDX-License-Identifier: GPL-3.0-or-later
// fla.exe as built, with its prepared screens, under the rig: every command line
// the drill program passes shows its screen and ends with exit code 0; the help
// page leaves row 25 alone; through the command interpreter each call returns.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/golden_screen.h"

namespace tarvelin {
namespace {

// Starts fla.exe in a fresh scratch folder for each test, waits for it to end, and only then reads
// the screen it left behind. One test compares a whole page with its golden file, a parameterized
// suite looks for one telling text per command line, and the last goes through a calling program
// that runs several commands in a row. In each test the folder is declared before the run, so the
// run is destroyed first.
constexpr uint32_t kClockRate = 50;  // the held screens pass in a moment

// A program folder with fla.exe, its screens and two history files in scores/.
ScratchFolder FolderWithFla() {
    ScratchFolder folder = MakeScratchProgramFolder();
    std::string scores = folder.path + "/scores";
    CopyInto(BuiltProgramsFolder() + "/fla.exe", scores, "fla.exe");
    for (const auto& entry : std::filesystem::directory_iterator(BuiltProgramsFolder() + "/scores")) {
        CopyInto(entry.path().string(), scores, entry.path().filename().string());
    }
    WriteFile(scores + "/Usr10001.PTS", "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,120,96\r\n");
    // An empty history file beside ANN LEE's gives the listing a user without drills, for the "(no
    // drills yet)" case.
    WriteFile(scores + "/Usr20002.PTS", "");
    return folder;
}

// Searches row by row, so a text that wraps from one row to the next is not found.
bool ShowsText(const RigRun& run, const std::string& text) {
    for (const std::string& row : ScreenText(run)) {
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(FlaScreens, HelpPageOneLeavesRow25Untouched) {
    ScratchFolder folder = FolderWithFla();
    RigRun run;
    StartProgram(run, folder.path + "/scores", folder.path + "/scores/fla.exe", kClockRate, {"HELP1.COM"});
    ASSERT_EQ(WaitForExit(run), 0) << ScreenDump(run);

    EXPECT_TRUE(MatchesGoldenScreen(run, "fla_help_page_one"));
    // Spaces alone would not prove the row untouched: clearing it in another colour also leaves
    // spaces, so the attribute of each of the 80 cells is checked too.
    for (int column = 1; column <= 80; ++column) {
        Cell cell = CellAt(run, 25, column);
        ASSERT_EQ(cell.character, ' ') << column << "\n" << ScreenDump(run, true);
        ASSERT_EQ(cell.attribute, 0x07) << column << "\n" << ScreenDump(run, true);  // as the machine started
    }
}

// The arguments as separate words, and a text that must stand within a single row of the final
// screen. A command line with two texts to check appears as two cases.
struct CommandCase {
    std::vector<std::string> arguments;
    const char* shows;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. The quotes make
// the trailing space of "flip.COM " visible.
void PrintTo(const CommandCase& c, std::ostream* out) {
    for (const std::string& word : c.arguments) *out << "\"" << word << "\" ";
}

class FlaCommandLines : public ::testing::TestWithParam<CommandCase> {};

TEST_P(FlaCommandLines, ShowsItsScreenAndEndsWithExitCodeZero) {
    ScratchFolder folder = FolderWithFla();
    RigRun run;
    StartProgram(run, folder.path + "/scores", folder.path + "/scores/fla.exe", kClockRate, GetParam().arguments);
    // Exit code 0 is required even for nosuch.com, whose message is then checked like any other
    // screen text.
    ASSERT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    EXPECT_TRUE(ShowsText(run, GetParam().shows)) << ScreenDump(run);
}

// The command lines of the drill program, split into words as the interpreter does.
INSTANTIATE_TEST_SUITE_P(
    DrillCommands, FlaCommandLines,
    ::testing::Values(CommandCase{{"L"}, "Rest your fingers"}, CommandCase{{"L.COM"}, "Good luck!"},
                      CommandCase{{"left.com"}, "T I M E   R A N   O U T"},
                      CommandCase{{"r.com"}, "M E A S U R I N G   A G A I N"},
                      CommandCase{{"HELP1.COM"}, "Page 1 of 3"}, CommandCase{{"HELP2.COM"}, "EXTENDED TIME"},
                      CommandCase{{"HELP3.COM"}, "the next the one before it"},
                      CommandCase{{"HELP3.COM"}, "the bar chart shows your ten latest scores"},
                      CommandCase{{"sho", "*.pts"}, "ANN LEE"}, CommandCase{{"sho", "*.pts"}, "(no drills yet)"},
                      CommandCase{{"Flip.COM"}, "D R I L L   R E S U L T S"},
                      CommandCase{{"flip.COM "}, "D R I L L   R E S U L T S"},
                      CommandCase{{"nosuch.com"}, "fla: no screen file named nosuch.com"}),
    [](const ::testing::TestParamInfo<CommandCase>& test) {
        // GoogleTest accepts only unique names of letters, digits and underscores. Other
        // characters become '_', and the index separates cases with equal arguments: the two
        // HELP3.COM cases become HELP3_COM_6 and HELP3_COM_7.
        std::string name;
        for (const std::string& word : test.param.arguments) {
            // isalnum is undefined for negative values other than EOF, which a signed char could
            // give, hence the cast.
            for (char c : word) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name + "_" + std::to_string(test.index);
    });

TEST(FlaScreens, EveryCallThroughTheInterpreterReturnsToTheCaller) {
    ScratchFolder folder = FolderWithFla();
    CopyInto(E2eProgram("command_caller.exe"), folder.path, "command_caller.exe");
    RigRun run;
    StartProgram(run, folder.path, folder.path + "/command_caller.exe", kClockRate,
                 {"scores", "FLA L", "FLA Flip.COM", "fla sho *.pts", "FLA nosuch.com"});
    // The screen is read once, after the whole chain, so the texts on rows 5, 6 and 20 must have
    // survived whatever ran after them. "caller went on" shows that control came back to the
    // caller.
    ASSERT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    EXPECT_NE(Row(run, 6).find("History file"), std::string::npos) << ScreenDump(run);
    EXPECT_EQ(Row(run, 5), "fla: no screen file named nosuch.com") << ScreenDump(run);
    EXPECT_EQ(Row(run, 20), "caller went on") << ScreenDump(run);
}

}  // namespace
}  // namespace tarvelin
