// SPDX-License-Identifier: GPL-3.0-or-later
// Faults in whole sessions. The drill program killed (SIGKILL) in the middle
// of a drill loses no stored history line, and the next start finds its users
// and ends as the program end leaves the folder. A history file that cannot be
// read (damaged, cut short, a folder of that name) leaves the other users
// listed and usable: their past scores shown, their next drill stored. A damaged
// line hides no drill after it: the next drill shows in the chart, the table
// and the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// No answer is typed against the countdown: every word is let run out.
constexpr uint32_t kClockRate = 20;

// A stored line holds the name, date, time, words, choices, words a minute, perfect score and
// score, the order in which IsHistoryLine is given its values. Five words have a perfect score of
// 75 here and the one word below 15. The CR LF belongs to the constant because files and split
// lines are compared with it whole.
const std::string kAnnLine = "\"ANN\",\"11-30-26\",\"09:15\",5,3,500,75,40\r\n";
const std::string kBoLine = "\"BO\",\"12-01-26\",\"18:40\",1,3,500,15,0\r\n";

// The session steps shared by all the tests here. googletest builds a new fixture object for each
// test, so each works in a scratch folder of its own, with the program installed in it before the
// body runs.
class SessionFaults : public ::testing::Test {
protected:
    // An ASSERT cannot stand in a constructor, as it returns from the function, so a failed
    // install is recorded by EXPECT.
    SessionFaults() { EXPECT_EQ(InstallProgramFolder(folder.path), 0); }

    // Leaves the run at the list of users, so a test plants its history files before calling this.
    // A failed ASSERT returns from this helper only, with the failure recorded, and the caller
    // goes on with its next step.
    void Start(RigRun& run) {
        StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
        ASSERT_TRUE(PassIntroductionToTheList(run)) << ScreenDump(run);
    }

    // `name` chosen; from the set-up, F10 shows as many stored drills as `drills`.
    void PastScoresFromTheSetUp(RigRun& run, const std::string& name, int drills) {
        ASSERT_TRUE(ChooseFromList(run, name)) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Setting Up A New Drill For " + name); }))
            << ScreenDump(run);
        // A damaged line is told first, once in a run.
        ASSERT_TRUE(PressUntil(run, "{F10}", [&] {
            // Either text ends the wait, as the notice of a damaged line holds the chart back
            // until Enter. Waiting for the chart alone would fail in a run that has something to
            // tell.
            return Shows(run, "Latest Scores As Of") || Shows(run, " left out.");
        })) << ScreenDump(run);
        if (!Shows(run, "Latest Scores As Of")) {
            ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Latest Scores As Of"); }))
                << ScreenDump(run);
        }
        ASSERT_TRUE(Shows(run, std::to_string(drills) + " Latest Scores As Of")) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] {
            return Shows(run, "These are " + name + "'S Drill Statistics.");
        })) << ScreenDump(run);
        // The title alone does not show that the table is complete, so the rows are counted once
        // the screen waits for a key.
        ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
        EXPECT_EQ(StatisticsRows(run), drills) << ScreenDump(run);
        // Ends on the set-up screen it began from, where callers go on with F5 or F7.
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Setting Up A New Drill For " + name); }))
            << ScreenDump(run);
    }

    void EndWithF7(RigRun& run) {
        // The wait of 0 only polls, so the key can be repeated until the program is gone; the exit
        // code itself is checked by the next call.
        ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
        EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
        EXPECT_EQ(ProgramEndLeftovers(folder.path), "");
    }

    ScratchFolder folder = MakeScratchProgramFolder();
    // Built from folder, so it must stay declared after it: members are initialized in the order
    // of their declaration.
    fs::path scores = fs::path(folder.path) / "scores";
};

// Two runs share one folder. The first stores a drill for BO and is killed in BO's second drill;
// the second must find both files byte for byte as they were and list both users.
TEST_F(SessionFaults, KilledInTheMiddleOfADrillLosesNoStoredLine) {
    // A stored user is needed for the first run to open with the list, from which n leads to the
    // new-user screen.
    WriteFile(scores / "Usr10001.PTS", kAnnLine);
    std::string boLines;
    {
        RigRun run;
        Start(run);
        ASSERT_TRUE(WaitUntil(run, [&] { return ListRowOf(run, "ANN") != 0; })) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "n", [&] { return Shows(run, "Type A New User-name"); })) << ScreenDump(run);
        ASSERT_TRUE(SetUpNewUser(run, "BO", 500, 1, 3)) << ScreenDump(run);
        ASSERT_TRUE(BeginDrill(run, 3)) << ScreenDump(run);
        ASSERT_TRUE(LetEveryQuestionRunOut(run, 1, 3, After::FinalScore)) << ScreenDump(run);
        ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "BO")) << ScreenDump(run);
        const fs::path boFile = HistoryFileOf(scores, "BO");
        ASSERT_FALSE(boFile.empty());
        // Taken after the first drill is stored and before the second begins, so any byte the
        // killed drill leaves behind shows as a difference.
        boLines = FileText(boFile);
        ASSERT_EQ(CrlfLines(boLines).size(), 1u) << boLines;

        // Another drill with the same settings, killed at its question.
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "When You Are Set To Begin The Drill"); }))
            << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 1, 3); })) << ScreenDump(run);
        StopProgram(run);
    }
    EXPECT_EQ(FileText(scores / "Usr10001.PTS"), kAnnLine);
    EXPECT_EQ(FileText(HistoryFileOf(scores, "BO")), boLines);

    RigRun run;
    Start(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return ListRowOf(run, "ANN") != 0 && ListRowOf(run, "BO") != 0; }))
        << ScreenDump(run);
    PastScoresFromTheSetUp(run, "BO", 1);
    EndWithF7(run);
    EXPECT_EQ(FileText(scores / "Usr10001.PTS"), kAnnLine);
    EXPECT_EQ(FileText(HistoryFileOf(scores, "BO")), boLines);
    // ANN's file and BO's: neither the killed drill nor the second run has added another.
    EXPECT_EQ(HistoryFiles(scores).size(), 2u);
}

struct UnreadableHistory {
    // Also the last part of the test's name, so it must be unique in its suite and hold no spaces.
    const char* what;
    std::function<void(const fs::path&)> make;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure message shows the parameter as raw bytes.
void PrintTo(const UnreadableHistory& history, std::ostream* out) { *out << history.what; }

class UnreadableHistoryFile : public SessionFaults, public ::testing::WithParamInterface<UnreadableHistory> {};

TEST_P(UnreadableHistoryFile, LeavesTheOtherUsersListedAndUsable) {
    WriteFile(scores / "Usr10001.PTS", kAnnLine);
    WriteFile(scores / "Usr10002.PTS", kBoLine);
    const fs::path broken = scores / "Usr10003.PTS";
    GetParam().make(broken);
    // Noted before the program starts, for comparison after it ends. A folder has no bytes to
    // read, so for that case only its kind is checked.
    const bool brokenIsFile = fs::is_regular_file(broken);
    const std::string brokenBytes = brokenIsFile ? FileText(broken) : "";

    RigRun run;
    Start(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return ListRowOf(run, "ANN") != 0 && ListRowOf(run, "BO") != 0; }))
        << ScreenDump(run);
    PastScoresFromTheSetUp(run, "ANN", 1);

    // Start over, BO: a drill of one word, stored with the one before.
    ASSERT_TRUE(PressUntil(run, "{F5}", [&] { return Shows(run, "Listing Of Previous Users /Drills"); }))
        << ScreenDump(run);
    ASSERT_TRUE(ChooseFromList(run, "BO")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Setting Up A New Drill For BO"); }))
        << ScreenDump(run);
    ASSERT_TRUE(SelectDrillSettings(run, "BO", 500, 1, 3)) << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return AnnouncedPerfectScore(run) >= 0; })) << ScreenDump(run);
    // The perfect score is on the screen only before the drill and the final score only after it,
    // so each is read in its turn and kept for the check of the stored line.
    const int perfect = AnnouncedPerfectScore(run);
    ASSERT_TRUE(BeginDrill(run, 3)) << ScreenDump(run);
    ASSERT_TRUE(LetEveryQuestionRunOut(run, 1, 3, After::FinalScore)) << ScreenDump(run);
    const int score = ShownFinalScore(run);
    ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "BO")) << ScreenDump(run);
    EndWithF7(run);

    EXPECT_EQ(FileText(scores / "Usr10001.PTS"), kAnnLine);
    const std::vector<std::string> boLines = CrlfLines(FileText(scores / "Usr10002.PTS"));
    ASSERT_EQ(boLines.size(), 2u);
    EXPECT_EQ(boLines[0], kBoLine);
    EXPECT_TRUE(IsHistoryLine(boLines[1], "BO", 1, 3, 500, perfect, score)) << boLines[1];
    if (brokenIsFile) {
        EXPECT_EQ(FileText(broken), brokenBytes) << "the damaged file is left as it was";
    }
    // What was a folder is still one, and what was a file has not become one.
    EXPECT_EQ(fs::is_directory(broken), !brokenIsFile);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnreadableHistoryFile,
    ::testing::Values(UnreadableHistory{"CutShort",
                                        [](const fs::path& file) { WriteFile(file, "\"CY\",\"12-02-26\",\"07:0"); }},
                      UnreadableHistory{"Damaged",
                                        [](const fs::path& file) {
                                            // The length 11 must be given: the first byte is NUL,
                                            // and without a length the string would end there and
                                            // be empty. With the 300 bytes after it the file has
                                            // 311, and no line end at its close.
                                            WriteFile(file, std::string("\x00\xFF\"\x1A,,\r\n\"\"\"", 11) +
                                                                std::string(300, '\xB2'));
                                        }},
                      UnreadableHistory{"AFolderOfThatName",
                                        [](const fs::path& file) {
                                            fs::create_directories(file);
                                            WriteFile(file / "inside.txt", "x");
                                        }}),
    [](const ::testing::TestParamInfo<UnreadableHistory>& test) { return std::string(test.param.what); });

struct DamagedHistory {
    const char* what;
    // A std::string and not a C string, since some cases hold NUL bytes. It must not be empty,
    // because the test looks at its last byte.
    std::string bytes;
    int drillsBefore;  // the lines that can be read
    bool told;         // a line is left out, and the user is told so
};

void PrintTo(const DamagedHistory& history, std::ostream* out) { *out << history.what; }

class DamagedHistoryFile : public SessionFaults, public ::testing::WithParamInterface<DamagedHistory> {};

TEST_P(DamagedHistoryFile, TheNextDrillIsShownAndStoredOnALineOfItsOwn) {
    const fs::path annFile = scores / "Usr10001.PTS";
    WriteFile(annFile, GetParam().bytes);
    // The drill about to be run adds one: NulInAField has 2 readable lines, so the chart and the
    // table must show 3.
    const int drills = GetParam().drillsBefore + 1;
    const std::string latest = std::to_string(drills) + " Latest Scores As Of";
    {
        RigRun run;
        Start(run);
        ASSERT_TRUE(ChooseFromList(run, "ANN")) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Setting Up A New Drill For ANN"); }))
            << ScreenDump(run);
        ASSERT_TRUE(SelectDrillSettings(run, "ANN", 500, 1, 3)) << ScreenDump(run);
        ASSERT_TRUE(BeginDrill(run, 3)) << ScreenDump(run);
        ASSERT_TRUE(LetEveryQuestionRunOut(run, 1, 3, After::FinalScore)) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "T H E    L E A R N I N G   C U R V E"); }))
            << ScreenDump(run);
        // The title comes before the history is read: the notice of a damaged
        // line is on the screen once it waits for Enter.
        ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
        EXPECT_EQ(Shows(run, " left out."), GetParam().told) << ScreenDump(run);
        // Serves both cases: Enter closes the notice if one is shown, and otherwise leads from the
        // curve to the chart.
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Latest Scores As Of"); })) << ScreenDump(run);
        EXPECT_TRUE(Shows(run, latest)) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "These are ANN'S Drill Statistics."); }))
            << ScreenDump(run);
        ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
        EXPECT_EQ(StatisticsRows(run), drills) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, kAnotherDrillPrompt); })) << ScreenDump(run);
        EndWithF7(run);
    }
    const std::string text = FileText(annFile);
    ASSERT_EQ(text.compare(0, GetParam().bytes.size(), GetParam().bytes), 0) << "nothing earlier changes";
    std::string added = text.substr(GetParam().bytes.size());
    const char last = GetParam().bytes.back();
    // CutLine ends in a colon and NulBlock in a NUL, so both need a CR LF before the new line.
    // CrOnly ends in a lone CR, which already counts as a line end, so nothing may be put before
    // the new line there.
    if (last != '\r' && last != '\n') {
        ASSERT_EQ(added.compare(0, 2, "\r\n"), 0) << "the cut line is ended first";
        added.erase(0, 2);
    }
    // Everything after the old bytes is checked as one line. The drill has one word, left to run
    // out: perfect score 15, score 0.
    EXPECT_TRUE(IsHistoryLine(added, "ANN", 1, 3, 500, 15, 0)) << added;

    RigRun run;
    Start(run);
    // A new run reads the file afresh and must count the same drills; a damaged line is told again
    // in it, which the helper passes.
    PastScoresFromTheSetUp(run, "ANN", drills);
    EndWithF7(run);
}

// Put after a damaged line to show that reading goes on beyond it: in NumberOutOfRange the line
// before and this one make the 2 readable drills.
const std::string kAnnSecond = "\"ANN\",\"12-01-26\",\"10:05\",5,3,500,75,55\r\n";

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedHistoryFile,
    ::testing::Values(
        DamagedHistory{"NulBlock", kAnnLine + std::string(512, '\0'), 1, true},
        DamagedHistory{"NulInAField", kAnnLine + "\"ANN\",\"12-01-26\",\"\0\0\0\0\0\",5,3,500,75,55\r\n"s + kAnnSecond,
                       2, true},
        DamagedHistory{"NumberOutOfRange",
                       kAnnLine + "\"ANN\",\"12-01-26\",\"10:05\",99999,3,500,75,55\r\n" + kAnnSecond, 2, true},
        DamagedHistory{"CutLine", kAnnLine + "\"ANN\",\"12-01-26\",\"10:", 1, true},
        DamagedHistory{"CrOnly",
                       "\"ANN\",\"11-30-26\",\"09:15\",5,3,500,75,40\r\"ANN\",\"12-01-26\",\"10:05\",5,3,500,"
                       "75,55\r",
                       2, false},
        DamagedHistory{"MixedLineEnds",
                       "\"ANN\",\"11-30-26\",\"09:15\",5,3,500,75,40\n\"ANN\",\"12-01-26\",\"10:05\",5,3,500,"
                       "75,55\r" +
                           kAnnSecond,
                       3, false}),
    [](const ::testing::TestParamInfo<DamagedHistory>& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace tarvelin
