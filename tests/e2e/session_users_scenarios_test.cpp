// SPDX-License-Identifier: GPL-3.0-or-later
// Two users taking turns in one program folder. In the first run ANN finishes a
// drill, starts over from the another-drill prompt and BO joins from the user
// list; in the second run both are listed, BO's past scores are looked at from
// the set-up with F10, and ANN, chosen after a start-over, finishes another
// drill whose statistics show both of hers. Each history file keeps exactly
// the lines of its user's finished drills.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

// Fast; the clock stands while a question waits for its answer, so BO's one
// second at 500 words a minute is not spent by a loaded machine's slowness.
constexpr uint32_t kClockRate = 20;

struct Drill {
    int perfect = -1;
    int score = -1;
};

class UsersTakeTurns : public ::testing::Test {
protected:
    UsersTakeTurns() { EXPECT_EQ(InstallProgramFolder(folder.path), 0); }

    // From the announcement to the another-drill prompt: one word, answered right.
    Drill OneWordDrill(RigRun& run, const std::string& name, int choices) {
        Drill drill;
        if (!WaitUntil(run, [&] { return AnnouncedPerfectScore(run) >= 0; })) return drill;
        const int perfect = AnnouncedPerfectScore(run);
        if (!BeginDrill(run, choices) || !AnswerRight(run, bank, 1, choices, After::FinalScore)) {
            return drill;
        }
        const int score = ShownFinalScore(run);
        if (!ResultsToAnotherDrillPrompt(run, name)) return drill;
        return {perfect, score};
    }

    ScratchFolder folder = MakeScratchProgramFolder();
    fs::path scores = fs::path(folder.path) / "scores";
    std::vector<BankEntryText> bank;
};

TEST_F(UsersTakeTurns, TwoUsersWithTheirListsAndPastScores) {
    Drill annFirst, bo, annSecond;
    {
        RigRun run;
        run.seed = kReplaySeed;  // the same words and choices in every run
        StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
        HoldClockForAnswers(run, true);
        ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
        bank = ReadBank(scores);
        ASSERT_TRUE(SetUpNewUser(run, "ANN", 20, 1, 10)) << ScreenDump(run);
        annFirst = OneWordDrill(run, "ANN", 10);
        ASSERT_GE(annFirst.score, 0) << ScreenDump(run);

        // F1: back to the user list, which now holds ANN; n for a new user.
        ASSERT_TRUE(PressUntil(run, "{F1}", [&] { return Shows(run, "Listing Of Previous Users /Drills"); }))
            << ScreenDump(run);
        ASSERT_TRUE(WaitUntil(run, [&] { return ListRowOf(run, "ANN") == 2; })) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "n", [&] { return Shows(run, "Type A New User-name"); })) << ScreenDump(run);
        ASSERT_TRUE(SetUpNewUser(run, "BO", 500, 1, 3)) << ScreenDump(run);
        bo = OneWordDrill(run, "BO", 3);
        ASSERT_GE(bo.score, 0) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
        EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
        EXPECT_EQ(ProgramEndLeftovers(folder.path), "");
    }
    const fs::path annFile = HistoryFileOf(scores, "ANN");
    const fs::path boFile = HistoryFileOf(scores, "BO");
    ASSERT_FALSE(annFile.empty());
    ASSERT_FALSE(boFile.empty());
    EXPECT_EQ(HistoryFiles(scores).size(), 2u);
    const std::string boLines = FileText(boFile);

    {
        RigRun run;
        run.seed = kReplaySeed;  // the same words and choices in every run
        StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
        HoldClockForAnswers(run, true);
        ASSERT_TRUE(PassIntroductionToTheList(run)) << ScreenDump(run);
        bank = ReadBank(scores);

        ASSERT_TRUE(WaitUntil(run, [&] { return ListRowOf(run, "ANN") != 0 && ListRowOf(run, "BO") != 0; }))
            << ScreenDump(run);

        // BO's past scores from the set-up: the chart, the one drill's statistics, the set-up again.
        ASSERT_TRUE(ChooseFromList(run, "BO")) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Setting Up A New Drill For BO"); }))
            << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{F10}", [&] { return Shows(run, "Latest Scores As Of"); })) << ScreenDump(run);
        EXPECT_TRUE(ShowsSoon(run, "BO's  1 Latest Scores As Of")) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "These are BO'S Drill Statistics."); }))
            << ScreenDump(run);
        ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
        EXPECT_EQ(StatisticsRows(run), 1) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Setting Up A New Drill For BO"); }))
            << ScreenDump(run);

        // F5 starts over: ANN's turn, a second drill.
        ASSERT_TRUE(PressUntil(run, "{F5}", [&] { return Shows(run, "Listing Of Previous Users /Drills"); }))
            << ScreenDump(run);
        ASSERT_TRUE(ChooseFromList(run, "ANN")) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Setting Up A New Drill For ANN"); }))
            << ScreenDump(run);
        ASSERT_TRUE(SelectDrillSettings(run, "ANN", 20, 1, 10)) << ScreenDump(run);
        ASSERT_TRUE(WaitUntil(run, [&] { return AnnouncedPerfectScore(run) >= 0; })) << ScreenDump(run);
        const int perfect = AnnouncedPerfectScore(run);
        ASSERT_TRUE(BeginDrill(run, 10)) << ScreenDump(run);
        ASSERT_TRUE(AnswerRight(run, bank, 1, 10, After::FinalScore)) << ScreenDump(run);
        annSecond = {perfect, ShownFinalScore(run)};
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "T H E    L E A R N I N G   C U R V E"); }))
            << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Latest Scores As Of"); })) << ScreenDump(run);
        EXPECT_TRUE(ShowsSoon(run, "ANN's  2 Latest Scores As Of")) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "These are ANN'S Drill Statistics."); }))
            << ScreenDump(run);
        ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
        EXPECT_EQ(StatisticsRows(run), 2) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, kAnotherDrillPrompt); })) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
        EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
        EXPECT_EQ(ProgramEndLeftovers(folder.path), "");
    }

    const std::vector<std::string> annLines = CrlfLines(FileText(annFile));
    ASSERT_EQ(annLines.size(), 2u);
    EXPECT_TRUE(IsHistoryLine(annLines[0], "ANN", 1, 10, 20, annFirst.perfect, annFirst.score)) << annLines[0];
    EXPECT_TRUE(IsHistoryLine(annLines[1], "ANN", 1, 10, 20, annSecond.perfect, annSecond.score)) << annLines[1];
    EXPECT_EQ(FileText(boFile), boLines) << "looking at past scores leaves the file alone";
    const std::vector<std::string> lines = CrlfLines(boLines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsHistoryLine(lines[0], "BO", 1, 3, 500, bo.perfect, bo.score)) << lines[0];
    EXPECT_EQ(HistoryFiles(scores).size(), 2u);
}

// From the new-user name field, F5 lists more history files than fit: one
// Enter ends the listing and the name typed next goes into the field. A name
// of blanks is refused there, and no history file is made for it.
TEST_F(UsersTakeTurns, OneEnterEndsTheListingAndBlanksAreNoName) {
    for (int user = 1; user <= 17; ++user) {
        const std::string name = "U" + std::to_string(10 + user);
        WriteFile(scores / ("Usr1" + std::to_string(1000 + user) + ".PTS"),
                  "\"" + name + "\",\"01-02-26\",\"08:00\",5,2,20,2,2\r\n");
    }
    RigRun run;
    StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
    ASSERT_TRUE(PassIntroductionToTheList(run)) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "n", [&] { return Shows(run, "Type A New User-name"); })) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{F5}", [&] { return Shows(run, "17 history files, 1 to 15 shown."); }))
        << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Type A New User-name"); })) << ScreenDump(run);
    EXPECT_FALSE(Shows(run, "***Tarvelin DOS User Files***")) << ScreenDump(run);

    ASSERT_TRUE(PressUntil(run, "{Space}{Space}{Enter}", [&] { return Shows(run, "A User-name Needs A Letter"); }))
        << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return !Shows(run, "A User-name Needs A Letter"); })) << ScreenDump(run);
    ASSERT_TRUE(TypeKeys(run, "BO{Enter}")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Setting Up A New Drill For BO"); }))
        << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    EXPECT_EQ(HistoryFiles(scores).size(), 18u) << "BO's, and none for the blanks";
}

// Help from the name field: Down turns to the next of its three pages and
// round to the first, Up to the one before; q goes back to the field.
TEST_F(UsersTakeTurns, HelpTurnsThroughItsThreePages) {
    RigRun run;
    StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{F3}", [&] { return Shows(run, "Page 1 of 3"); })) << ScreenDump(run);
    const struct {
        const char* key;
        const char* page;
    } turns[] = {{"{Down}", "Page 2 of 3"},
                 {"{Down}", "Page 3 of 3"},
                 {"{Down}", "Page 1 of 3"},
                 {"{Up}", "Page 3 of 3"},
                 {"{Up}", "Page 2 of 3"}};
    for (const auto& turn : turns) {
        ASSERT_TRUE(PressUntil(run, turn.key, [&] { return Shows(run, turn.page); }))
            << turn.key << " " << turn.page << ScreenDump(run);
    }
    ASSERT_TRUE(PressUntil(run, "q", [&] { return Shows(run, "Type A New User-name"); })) << ScreenDump(run);
}

}  // namespace
}  // namespace tarvelin
