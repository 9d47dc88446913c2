// SPDX-License-Identifier: GPL-3.0-or-later
// The builders' meaning pick, the two-row split, centring on 40 columns, and
// the arrow keys that pace the loading screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "console/console.h"
#include "tests/wordbank/program_folder.h"
#include "wordbank/builder.h"
#include "wordbank/loading_screen.h"
#include "wordbank/meaning.h"

namespace tarvelin {
namespace {

constexpr int64_t kSecond = 1000000;

using BuilderMeaningPicker = SimulatedConsole;

struct PickCase {
    const char* definitions;
    std::vector<std::string> meanings;
};

TEST_F(BuilderMeaningPicker, EachMeaningHasAnEqualChance) {
    const PickCase cases[] = {
        {"to subside", {"to subside"}},
        {"keen|wise|smart", {"keen", "wise", "smart"}},
        {"a | b", {"a ", " b"}},  // blanks next to a separator stay
        {"one|two|three|four|five|six", {"one", "two", "three", "four", "five", "six"}},
    };
    constexpr int kDraws = 6000;
    for (const PickCase& c : cases) {
        std::map<std::string, int> seen;
        for (int i = 0; i < kDraws; ++i) ++seen[PickMeaningEvenly(c.definitions)];
        ASSERT_EQ(seen.size(), c.meanings.size()) << c.definitions;
        const double share = static_cast<double>(kDraws) / c.meanings.size();
        for (const std::string& meaning : c.meanings) {
            EXPECT_NEAR(seen[meaning], share, share * 0.12) << c.definitions << ": " << meaning;
        }
    }
}

struct SplitCase {
    std::string text;
    size_t headLength;
};

TEST(SplitForTwoRows, CutsAfterTheLastBlankAtOrBeforePosition35) {
    std::string fifty(50, 'm');
    fifty[29] = ' ';  // position 30
    fifty[35] = ' ';  // position 36
    std::string at35(45, 'm');
    at35[9] = ' ';
    at35[34] = ' ';
    std::string only36(45, 'm');
    only36[35] = ' ';
    const SplitCase cases[] = {
        {fifty, 30},
        {at35, 35},
        {only36, 35},                // no blank at or before 35: cut at 35
        {std::string(60, 'x'), 35},  // no blank at all
    };
    for (const SplitCase& c : cases) {
        TwoRows rows = SplitForTwoRows(c.text);
        EXPECT_EQ(rows.head, c.text.substr(0, c.headLength)) << c.text;
        EXPECT_EQ(rows.tail, c.text.substr(c.headLength)) << c.text;
    }
}

class LoadingScreen : public ProgramFolder {
protected:
    LoadingScreen() {
        SetTextWidth(40);
        OnError([this](int error) {
            errors.push_back(error);
            return ResumeNext();
        });
    }
    std::vector<int> errors;
};

TEST_F(LoadingScreen, LongMeaningShowsHeadOnRow16AndTailOnRow17) {
    std::string meaning = "a meaning that runs well past the 40 columns";  // blank at 34, then at 38
    ASSERT_EQ(meaning.size(), 44u);
    ShowMeaning(Lexbld9Design(), meaning);
    const std::string head = "   a meaning that runs well past the    ";
    EXPECT_EQ(RowText(16), head);
    EXPECT_EQ(RowText(17), std::string(15, ' ') + "40 columns" + std::string(15, ' '));

    ShowMeaning(Lexbld10Design(), meaning);  // each row with a leading blank
    EXPECT_EQ(RowText(16), head);
    EXPECT_EQ(RowText(17), std::string(14, ' ') + " 40 columns" + std::string(15, ' '));
}

TEST_F(LoadingScreen, CentreText40RoundsHalvesToEvenAndFailsLeftOfTheScreen) {
    CentreText40(5, std::string(15, 'a'));  // 12.5 -> 12, column 13
    EXPECT_EQ(RowText(5).find('a'), 12u);
    CentreText40(6, std::string(17, 'b'));  // 11.5 -> 12, column 13
    EXPECT_EQ(RowText(6).find('b'), 12u);
    CentreText40(7, std::string(41, 'c'));  // -0.5 -> 0, column 1
    EXPECT_EQ(RowText(7), std::string(40, 'c'));
    EXPECT_TRUE(errors.empty());

    Locate(9, 1);
    CentreText40(3, std::string(42, 'd'));  // column 0: skipped, printed at the cursor
    EXPECT_EQ(errors, std::vector<int>{5});
    EXPECT_EQ(RowText(9), std::string(40, 'd'));
    EXPECT_EQ(RowText(10).substr(0, 2), "dd");
}

TEST_F(LoadingScreen, LongWordPartHeadwordTakesTwoRows) {
    std::string headword = "CAP * CAPT * CEPT (Root from the Latin /capere )";
    ShowHeadword(Lexbld10Design(), headword);
    TwoRows rows = SplitForTwoRows(headword);
    EXPECT_EQ(rows.head, "CAP * CAPT * CEPT (Root from the ");
    EXPECT_NE(RowText(13).find(" " + rows.head), std::string::npos);
    EXPECT_NE(RowText(14).find(" " + rows.tail), std::string::npos);
}

// A small list for the pacing tests: its entries' lengths decide the pauses.
BuilderDesign PacingDesign(std::string_view list, int rows) {
    BuilderDesign design = Lexbld9Design();
    design.wordList = list;
    design.lastPass = 1 + 3 * (rows - 1);
    return design;
}

// Lengths 42, 9 and 57.
const std::string kThreeRows =
    "LONGER WORD (LONG ur),to be found in a list,1\n"
    "AB (x),y z,2\n"
    "LONGEST WORD (LONG ist),with a rather longer meaning to it,3\n";

TEST_F(LoadingScreen, FastModeShowsEachEntryForOneFrame) {
    std::filesystem::create_directory("scores");
    BuilderDesign design = PacingDesign(kThreeRows, 3);
    BuilderState state;
    const int64_t start = machine.link->NowMicros();
    RunBuild(design, state);
    EXPECT_EQ(state.speedMode, SpeedMode::Fast);
    EXPECT_NEAR(machine.link->NowMicros() - start, 3 * kSecond / 60, 100);
}

TEST_F(LoadingScreen, KeyPressedWhileFastRunsIsTakenAtTheNextEntry) {
    std::filesystem::create_directory("scores");
    const std::string list =
        "LONGER WORD (LONG ur),to be found in a list,1\n"
        "LONGER WORD (LONG ur),to be found in a list,2\n"
        "LONGER WORD (LONG ur),to be found in a list,3\n";
    BuilderDesign design = PacingDesign(list, 3);
    BuilderState state;
    const int64_t start = machine.link->NowMicros();
    machine.link->Script({{start + kSecond / 120, kDownKey}});  // Down, halfway through a frame
    RunBuild(design, state);
    EXPECT_EQ(state.speedMode, SpeedMode::Slow);
    // The key ends the first frame early; the next two entries pause 2 s each.
    EXPECT_NEAR(machine.link->NowMicros() - start, 4 * kSecond + kSecond / 120, 100);
}

TEST_F(LoadingScreen, SlowModePausesByLengthAndUntilAKeyForShortEntries) {
    std::filesystem::create_directory("scores");
    // Pauses of 2 s, until a key, and 3 s.
    BuilderDesign design = PacingDesign(kThreeRows, 3);
    BuilderState state;
    Press({kDownKey});  // Down: slow
    const int64_t start = machine.link->NowMicros();
    machine.link->Script({{start + 100 * kSecond, Key('q', 16)}});
    RunBuild(design, state);
    EXPECT_EQ(state.speedMode, SpeedMode::Slow) << "an ordinary key changes nothing";
    // 2 s, then the short entry waits until the key at 100 s, then 3 s.
    EXPECT_NEAR(machine.link->NowMicros() - start, 103 * kSecond, kSecond / 2);
}

TEST_F(LoadingScreen, ShortEntryInSlowModeWaitsWithNoTimeLimit) {
    std::filesystem::create_directory("scores");
    BuilderDesign design = PacingDesign("AB (x),y z,2\n", 1);
    BuilderState state;
    Press({kDownKey});
    EXPECT_THROW(RunBuild(design, state), SimulationStalled);
}

struct StopCase {
    int presses;               // of Right, one second apart, after the one that stops
    const char* waitingWord;   // the headword shown while the builder waits
    const char* waitingCount;  // the progress count shown with it
    bool noticeShown;          // the header row's notice on row 25
};

TEST_F(LoadingScreen, StopModeStepsOneEntryPerRightPress) {
    const StopCase cases[] = {
        {1, " ABATE (uh BATE) ", "Reading    1", true},
        {5, " ACERBIC (uh SUR bik) ", "Reading    5", true},
        {41, " CONSTRUE (kun STROO) ", "Reading   41", false},
    };
    for (const StopCase& c : cases) {
        AttachMachine(*machine.link);
        std::filesystem::remove_all("scores");
        std::filesystem::create_directory("scores");
        Press({Key(0, 77, kKeyExtended)});  // Right: stop
        const int64_t start = machine.link->NowMicros();
        for (int i = 1; i <= c.presses; ++i) {
            machine.link->Script({{start + i * kSecond, Key(0, 77, kKeyExtended)}});
        }
        // Each press lets one entry through; with the presses used up the builder waits for ever.
        EXPECT_THROW(RunBuilder(Lexbld9Design()), SimulationStalled);
        CloseAllFiles();
        EXPECT_NE(RowText(14).find(c.waitingWord), std::string::npos) << RowText(14);
        EXPECT_EQ(RowText(12).substr(14, 12), c.waitingCount) << "the count stays while its entry waits";
        // The header row and presses - 1 test words are written; the header has no record.
        EXPECT_EQ(std::filesystem::file_size("scores/WrdFnd4.bin"), 12u * (c.presses - 1)) << c.presses;
        EXPECT_EQ(RowText(25).find("Tarvelin word bank") != std::string::npos, c.noticeShown) << c.presses;
    }
}

struct ClearingCase {
    int pass;           // the pass that waits in Stop mode
    uint8_t attribute;  // of the cleared rows 10 to 19
};

TEST_F(LoadingScreen, ClearedRowsAreGreenOnTheFirstPassBlackOnPass100AndRedOtherwise) {
    const ClearingCase cases[] = {{1, 0x24}, {2, 0x42}, {34, 0x02}, {35, 0x42}};  // pass 34: counter 100
    for (const ClearingCase& c : cases) {
        AttachMachine(*machine.link);
        std::filesystem::remove_all("scores");
        std::filesystem::create_directory("scores");
        Press({Key(0, 75, kKeyExtended)});  // Left: stop on the first pass
        const int64_t start = machine.link->NowMicros();
        for (int i = 1; i < c.pass; ++i) machine.link->Script({{start + i * kSecond, Key(0, 77, kKeyExtended)}});
        EXPECT_THROW(RunBuilder(Lexbld9Design()), SimulationStalled);
        CloseAllFiles();
        for (int row : {10, 19})
            EXPECT_EQ(CellAt(row, 40).attribute, c.attribute) << "pass " << c.pass << " row " << row;
        EXPECT_EQ(RowText(25).find("Tarvelin word bank") != std::string::npos, c.pass < 34) << c.pass;
    }
}

TEST_F(LoadingScreen, HeaderRowCountsAsRecordZeroWhichFails) {
    std::filesystem::create_directory("scores");
    BuilderDesign design = Lexbld9Design();
    design.lastPass = 1;
    BuilderState state{0, -1, 1, SpeedMode::Fast};
    RunBuild(design, state);
    EXPECT_EQ(RowText(12).substr(14, 12), "Reading    0");
    EXPECT_EQ(errors, std::vector<int>{63});
    EXPECT_EQ(std::filesystem::file_size("scores/WrdFnd4.bin"), 0u);
    EXPECT_EQ(std::filesystem::file_size("scores/WrdBnk4.bin"), 30u);
    EXPECT_EQ(state.writePosition, 31);
}

TEST_F(LoadingScreen, UpLeavesStopModeForFast) {
    std::filesystem::create_directory("scores");
    const std::string list = "AB (x),y z,1\nCD (x),y z,2\nEF (x),y z,3\n";
    BuilderDesign design = PacingDesign(list, 3);
    BuilderState state;
    Press({Key(0, 75, kKeyExtended)});  // Left: stop
    machine.link->Script({{machine.link->NowMicros() + kSecond, kUpKey}});
    RunBuild(design, state);
    EXPECT_EQ(state.speedMode, SpeedMode::Fast);
    EXPECT_EQ(std::filesystem::file_size("scores/WrdBnk4.bin"), 3u * 9);
}

}  // namespace
}  // namespace tarvelin
