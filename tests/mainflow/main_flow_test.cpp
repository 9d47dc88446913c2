// SPDX-License-Identifier: GPL-3.0-or-later
// The drill program's spine on the simulated machine: the Esc and S keys, the
// announcement, the search for scores and the program end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "mainflow/drill_screens.h"
#include "mainflow/event_keys.h"
#include "mainflow/program_end.h"
#include "mainflow/session_state.h"
#include "mainflow/startup.h"
#include "tests/wordbank/program_folder.h"

namespace tarvelin {
namespace {

// The scan code is given by hand and has to fit the character: 'N' and 'n' both go with 49, since
// upper and lower case differ only in the character.
KeyEvent Typed(char character, int scanCode) { return Key(character, scanCode); }

// A drill screen in the middle of a question: both keys on, the countdown running.
class EventKeys : public ProgramFolder {
protected:
    // The handlers are tied to this fixture's session and progress, so a test reads their effect
    // there. The timer gets its handler but its trap is not switched on: a test starts with no
    // countdown until it calls StartCountdown. The F9 trap is left to the test that needs it.
    EventKeys() {
        InstallEventKeyHandlers(session, progress);
        DefineEscKey();
        DefineSoundKey();
        SetKeyTrap(kEscKeySlot, TrapState::On);
        SetKeyTrap(kSoundKeySlot, TrapState::On);
        OnTimer(1, [this] { ++ticks; });
    }
    void StartCountdown() { SetTimerTrap(TrapState::On); }
    // A few steps of the interrupted screen: its safe points run the handlers.
    void Step() { SleepSeconds(0.05); }

    SessionState session;
    DrillProgress progress;
    // Counts the runs of the timer handler, which tells a countdown that really ran from one that
    // was held back.
    int ticks = 0;
};

struct EscCase {
    const char* name;
    bool countdownRunning;
    std::vector<KeyEvent> answers;
    // The timer trap once the question is answered: On if it ran before, Off if it did not.
    TrapState countdownAfter;
};

// ProgramFolder already brings the gtest test class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class EscQuestion : public EventKeys, public ::testing::WithParamInterface<EscCase> {};

TEST_P(EscQuestion, AsksUntilYOrNAndResumesOnlyARunningCountdown) {
    const EscCase& c = GetParam();
    if (c.countdownRunning) StartCountdown();
    // Esc and its answers are queued together. The Esc handler runs inside the one Step and takes
    // the answers itself: in OtherKeyAsksAgain it passes over x and Enter and returns only at N.
    std::vector<KeyEvent> keys{kEscKey};
    keys.insert(keys.end(), c.answers.begin(), c.answers.end());
    Press(keys);
    Step();
    EXPECT_EQ(TimerTrapState(), c.countdownAfter);
    EXPECT_NE(RowText(23).find("Please Continue The Drill . . . "), std::string::npos) << RowText(23);
}

// The case without a countdown guards against an N that switches the timer on regardless. The
// names go into the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, EscQuestion,
    ::testing::Values(EscCase{"NWithTimeLeft", true, {Typed('N', 49)}, TrapState::On},
                      EscCase{"LowerNWithTimeLeft", true, {Typed('n', 49)}, TrapState::On},
                      EscCase{"NWithNoCountdown", false, {Typed('n', 49)}, TrapState::Off},
                      EscCase{
                          "OtherKeyAsksAgain", true, {Typed('x', 45), Typed('\r', 28), Typed('N', 49)}, TrapState::On}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EventKeys, EscThenXAsksReturnToDosAgainWithBlinkingYN) {
    Press({kEscKey, Typed('x', 45)});
    // x is no answer and no further key is queued, so the question waits for good and the
    // simulated machine gives up with SimulationStalled. That leaves the screen as it stood in the
    // middle of the question.
    EXPECT_THROW(Step(), SimulationStalled);
    EXPECT_NE(RowText(23).find("Return to DOS ?  (Y/N)"), std::string::npos) << RowText(23);
    // Colour 31 is 16 for blinking plus 15; the 16 becomes bit 0x80 of the attribute and
    // background 4 becomes 0x40, together 0xCF.
    EXPECT_EQ(CellAt(23, 48).attribute, 0x80 | 0x40 | 15);  // 31 on 4: blinking bright white on red
}

TEST_F(EventKeys, EscThenYEndsTheProgram) {
    // The program end is run from inside scores, as in the ProgramEnd tests.
    std::filesystem::create_directory("scores");
    ChangeFolder("scores");
    Press({kEscKey, Typed('y', 21)});
    EXPECT_THROW(Step(), ProgramEnded);
}

TEST_F(EventKeys, SoundKeyTogglesSoundAndKeepsARunningCountdown) {
    StartCountdown();
    Press({kSoundKey});
    Step();
    EXPECT_TRUE(session.soundOff);
    // Both lengths go to 0 with the sound off; they have to come back as kSoundOnTickLengths when
    // it is switched on again.
    EXPECT_EQ(session.tickLengths, (std::array<double, 2>{0, 0}));
    // RowText counts from 0 and CellAt from 1, so position 1 here is the same cell as column 2
    // below.
    EXPECT_EQ(RowText(2).substr(1, 3), "<s>");
    EXPECT_EQ(RowText(2).substr(18, 7), " Off   ");
    EXPECT_EQ(CellAt(2, 2).attribute, 0x70 | 12);
    EXPECT_EQ(TimerTrapState(), TrapState::On);
    // The key is off after its use, until a screen enables it again.
    Press({kSoundKey});
    Step();
    // Had the trap still been on, this second press would have switched the sound back on.
    EXPECT_TRUE(session.soundOff);

    SetKeyTrap(kSoundKeySlot, TrapState::On);
    Press({kSoundKey});
    Step();
    EXPECT_FALSE(session.soundOff);
    EXPECT_EQ(session.tickLengths, kSoundOnTickLengths);
    EXPECT_EQ(RowText(2).substr(18, 7), " On    ");
    EXPECT_EQ(CellAt(2, 2).attribute, 0x70 | 4);
}

// F9 on a question: the test word asked of the speech with the bank's
// stress, nothing while the sound is off, and once a run, without a speech
// engine, the notice that it is not installed; S stops what is said.
TEST_F(EventKeys, F9SpeaksTheTestWordOrSaysOnceThatSpeechIsNotInstalled) {
    // The block the program shares with its machine: the test sets the engine's state here and
    // reads what was asked of it.
    Speech& speech = machine.block->speech;
    progress.questionNumber = 1;
    // The tables are used from 1, as the questions are numbered, so entry 0 is a filler and
    // question 1 finds ABATE.
    progress.headwords = {"", "ABATE (uh BATE)"};
    // Set once for the whole test: unlike S, F9 has to work again after each use without being
    // switched on anew.
    SetKeyTrap(kSpeakKeySlot, TrapState::On);
    const KeyEvent f9 = FunctionKey(9);

    speech.engine = static_cast<uint32_t>(SpeechEngine::Ready);
    Press({f9});
    Step();
    EXPECT_EQ(speech.asked.load(), 1u);
    EXPECT_STREQ(speech.text, "[[@'beIt]]");
    Press({kSoundKey});
    Step();
    EXPECT_TRUE(session.soundOff);
    // Stopping is itself a request, one with an empty text, so the count rises from 1 to 2.
    EXPECT_EQ(speech.asked.load(), 2u) << "S stops the speech";
    EXPECT_STREQ(speech.text, "");
    Press({f9});
    Step();
    EXPECT_EQ(speech.asked.load(), 2u) << "nothing is said with the sound off";

    // Set directly because the S trap is off after its one use above.
    session.soundOff = false;
    speech.engine = static_cast<uint32_t>(SpeechEngine::Missing);
    const std::string row9 = RowText(9);
    Press({f9});
    Step();
    EXPECT_NE(RowText(9).find("Speech Is Not Installed"), std::string::npos) << RowText(9);
    // Puts the row back as it was before the notice, so that a second notice would show as a
    // difference.
    Locate(9, 1);
    PrintText(row9);
    Press({f9});
    Step();
    EXPECT_EQ(RowText(9), row9) << "told once";
    EXPECT_EQ(speech.asked.load(), 2u);
}

TEST_F(EventKeys, SoundKeyAtTheStartPromptLeavesTheCountdownStopped) {
    progress.startPromptActive = true;
    SetTimerTrap(TrapState::Stopped);
    Press({kSoundKey});
    Step();
    EXPECT_TRUE(session.soundOff);
    // At the start prompt S must not set the countdown going, as it does for a running one on a
    // question: the trap ends Off and no tick is counted.
    EXPECT_EQ(TimerTrapState(), TrapState::Off);
    EXPECT_EQ(ticks, 0);
}

class Announcement : public SimulatedConsole {};

TEST_F(Announcement, ShowsTheSettingsWithTheSingularForOneWord) {
    struct Case {
        int16_t words;
        const char* row14;
    };
    for (const Case& c : {Case{1, "for 1 Word "}, Case{10, "for 10 Words"}}) {
        SessionState session;
        session.userName = "ANN";
        session.settings = {c.words, 4, 250};
        session.perfectScore = 100;
        session.soundOff = true;
        // Enter comes 0.1 s of machine time ahead; pressed at once it would be thrown away by the
        // flush, and the announcement would go on waiting.
        machine.link->Script({{machine.link->NowMicros() + 100000, Typed('\r', 28)}});  // after the flush
        ShowAnnouncement(session);
        const std::vector<std::string> rows = {"Attention: ANN",
                                               "At the Reading Speed",
                                               "of 250 Words Per Minute,",
                                               "a Perfect Score",
                                               c.row14,
                                               "with Four Definition Choices",
                                               "is 100 Points."};
        for (size_t i = 0; i < rows.size(); ++i) {
            const int row = 10 + static_cast<int>(i);
            // Each row is centred by its length, a half rounded to the even number: "Attention:
            // ANN" has 14 characters and starts at (80 - 14) / 2 = 33, "a Perfect Score" has 15
            // and starts at 32.5, so 32. The space after "for 1 Word " counts too: 11 characters
            // give 34.5, so 34.
            const auto column = static_cast<size_t>(std::nearbyint((80 - static_cast<double>(rows[i].size())) / 2));
            EXPECT_EQ(RowText(row).substr(column, rows[i].size()), rows[i]) << row;
            // The mask keeps the foreground only; the rows alternate between yellow (14) and light
            // red (12), starting with yellow.
            EXPECT_EQ(CellAt(row, static_cast<int>(column) + 1).attribute & 15, i % 2 == 0 ? 14 : 12) << row;
        }
    }
}

class ScoresSearch : public ProgramFolder {};

TEST_F(ScoresSearch, EndsInScoresFromItselfOrFromBelowTheProgramFolder) {
    // The program folder is resolved first because the current folder is reported without symbolic
    // links. Only the parent can be resolved here: scores does not exist yet, and canonical fails
    // on a missing path.
    const std::filesystem::path scores = std::filesystem::canonical(folder) / "scores";
    std::filesystem::create_directories(folder / "scores");
    std::filesystem::create_directories(folder / "work" / "deeper");
    for (const std::filesystem::path& start : {folder, folder / "scores", folder / "work" / "deeper"}) {
        std::filesystem::current_path(start);
        try {
            ChangeIntoScoresFolder();
        } catch (const ProgramEnded&) {
            // Caught here so that a failed search is reported with its start folder and the other
            // starts are still tried.
            ADD_FAILURE() << machine.block->lastError << " from " << start;
        }
        EXPECT_EQ(std::filesystem::current_path(), scores) << start;
    }
}

TEST_F(ScoresSearch, FoundNowhereEndsTheProgramWithItsMessage) {
    try {
        ChangeIntoScoresFolder();
        FAIL() << "the search went on";
    } catch (const ProgramEnded& ended) {
        // No scores folder is made in this test, so the search has to give up: an exit code other
        // than 0, with the cause left in the machine block and told on the screen.
        EXPECT_NE(ended.exitCode, 0);
        EXPECT_STREQ(machine.block->lastError, "Error 76: path not found");
        EXPECT_NE(RowText(10).find("no folder \"scores\""), std::string::npos) << RowText(10);
    }
}

class ProgramEnd : public ProgramFolder {
protected:
    // Must be called with the program folder as the current one, and leaves scores as the current
    // one. Nothing here creates scores, so WriteFile has to make it for the first file.
    void InstallProgramFiles(bool withBank) {
        for (const char* name : {"scores/FLA.EXE", "LEXBLD_9.EXE", "LEXBLD10.EXE", "Tarvelin.EXE"})
            WriteFile(name, "x");
        if (withBank) {
            WriteFile("scores/WrdBnk4.bin", "bank");
            WriteFile("scores/WrdFnd4.bin", "index");
        }
        // The text has no line end on purpose: a drill stored later has to end this line before
        // adding its own.
        WriteFile("scores/Usr12345.PTS", "history");
        ChangeFolder("scores");
    }
};

TEST_F(ProgramEnd, DeletesTheBankHidesTheProgramFilesAndLeavesTheScreenEmpty) {
    for (bool withBank : {true, false}) {
        SCOPED_TRACE(withBank ? "with the bank" : "without a bank");
        // The pass before ended inside scores, so the way back comes first; the relative names in
        // InstallProgramFiles depend on it.
        std::filesystem::current_path(folder);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry);
        InstallProgramFiles(withBank);
        // Colour and text are put on the screen so that the check for blank cells with attribute
        // 0x07 has something to catch.
        SetColour(14, 4);
        PrintText("something");
        SessionState session;
        EXPECT_THROW(EndSession(session), ProgramEnded);

        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            names.push_back(std::filesystem::relative(entry.path(), folder).string());
        }
        std::sort(names.begin(), names.end());
        // The whole list is compared, so a bank file left behind or a program file under its
        // working name fails the test. FLA.EXE has left scores and is QV-Flash.{E} beside the
        // others; the user's scores stay. Capitals sort before small letters.
        EXPECT_EQ(names, (std::vector<std::string>{"QV-BldBl.{E}", "QV-Exec.{E}", "QV-Flash.{E}", "QV-RWrds.{E}",
                                                   "scores", "scores/Usr12345.PTS"}));
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(RowText(row), std::string(80, ' ')) << row;
            EXPECT_EQ(CellAt(row, 1).attribute, 0x07) << row;
        }
    }
}

TEST_F(ProgramEnd, AKeptDrillIsStoredAtTheEndOrToldAsNotStoredAndTheEndStillRuns) {
    const UnstoredDrill kept{"Usr12345.PTS", "ANN", "03-22-26", "08:40", {5, 3, 100}, 45, 30};
    // The stored form of the drill above: texts in quotes, numbers bare, the three settings (5
    // words, 3 choices, 100 words a minute) before the last two numbers.
    const std::string keptLine = "\"ANN\",\"03-22-26\",\"08:40\",5,3,100,45,30\r\n";
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "the file writable again" : "the file still blocked");
        std::filesystem::current_path(folder);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry);
        InstallProgramFiles(true);
        if (!writable) {
            std::filesystem::remove("Usr12345.PTS");
            // A folder with something in it takes the file's place: it cannot be opened for
            // writing, nor removed as an empty folder could.
            std::filesystem::create_directories("Usr12345.PTS/inside");
        }
        SessionState session;
        session.unstoredDrills = {kept};
        std::vector<std::string> shownBeforeTheEnd;
        // The end wipes the screen before it throws, so the message has to be read while it waits.
        // This spare key does that: pressed at 1 s its handler copies the rows, and Enter at 2 s
        // lets the end go on. With a writable file the program is over before 1 s and the copy
        // stays empty.
        DefineTrapKey(25, 0, 88);
        OnKeyTrap(25, [&] { shownBeforeTheEnd = {RowText(10), RowText(11), RowText(13)}; });
        SetKeyTrap(25, TrapState::On);
        machine.link->Script({{machine.link->NowMicros() + 1000000, Key(0, 88)}});
        machine.link->Script({{machine.link->NowMicros() + 2000000, Key(13, 28)}});
        EXPECT_THROW(EndSession(session), ProgramEnded);

        if (writable) {
            EXPECT_EQ(FileText(folder / "scores/Usr12345.PTS"), "history\r\n" + keptLine)
                << "the line ended first, then the kept one";
            EXPECT_TRUE(shownBeforeTheEnd.empty()) << "nothing to tell";
        } else {
            ASSERT_EQ(shownBeforeTheEnd.size(), 3u);
            EXPECT_NE(shownBeforeTheEnd[0].find("Your drill of 03-22-26 08:40 was not stored in Usr12345.PTS."),
                      std::string::npos)
                << shownBeforeTheEnd[0];
            EXPECT_NE(shownBeforeTheEnd[1].find("It is not a plain file"), std::string::npos);
            EXPECT_NE(shownBeforeTheEnd[2].find("or <Enter> to leave."), std::string::npos);
        }
        // Checked in both passes: a drill that could not be stored must not keep the bank from
        // being deleted or the program files from being hidden.
        EXPECT_FALSE(std::filesystem::exists(folder / "scores/WrdBnk4.bin"));
        EXPECT_TRUE(std::filesystem::exists(folder / "QV-Exec.{E}"));
        EXPECT_EQ(RowText(11), std::string(80, ' ')) << "the screen left empty";
    }
}

}  // namespace
}  // namespace tarvelin

namespace tarvelin {
namespace {

class StartPrompt : public SimulatedConsole {
protected:
    StartPrompt() {
        session.userName = "ANN";
        session.settings = {5, 4, 100};
        // The tables are sized from the settings, so this has to follow the line that sets them.
        SizeDrillTables(progress, session.settings);
        InstallEventKeyHandlers(session, progress);
    }
    // Keys typed once the banner has run and the prompt waits.
    void TypeAfterTheBanner(const std::vector<KeyEvent>& keys) {
        // The keys start 5 s of machine time ahead and follow 0.1 s apart: the first at 5.1 s, the
        // second at 5.2 s.
        int64_t at = machine.link->NowMicros() + 5000000;
        for (const KeyEvent& key : keys) machine.link->Script({{at += 100000, key}});
    }

    SessionState session;
    DrillProgress progress;
};

TEST_F(StartPrompt, EnterSpaceOrCBeginTheDrillAndOtherKeysWait) {
    for (const auto& [key, expected] : std::vector<std::pair<KeyEvent, KeyPress>>{
             {Typed('\r', 28), Keys::Enter}, {Typed(' ', 57), Keys::Space}, {Typed('C', 46), KeyPress::Typed('C')}}) {
        // x and F1 come first and must be passed over; if either began the drill, the returned key
        // would not be the expected one.
        TypeAfterTheBanner({Typed('x', 45), Key(0, 59, kKeyExtended), key});
        EXPECT_EQ(RunStartPrompt(session, progress), expected);
        EXPECT_FALSE(progress.startPromptActive);
    }
    EXPECT_NE(RowText(9).find("Attention: ANN"), std::string::npos) << RowText(9);
    EXPECT_EQ(RowText(13).substr(36, 5), "Enter");
    EXPECT_EQ(CellAt(13, 37).attribute, 0x80 | 0x70 | 10);  // 26 on 7: blinking light green
    // \x10 and \x11 are the arrowheads of code page 437. The space after \x10 also ends the
    // escape, which would otherwise take in the B as a hex digit.
    EXPECT_EQ(RowText(22).substr(28, 22), "\x10 Be A Speed Reader! \x11");
    EXPECT_EQ(RowText(25).substr(27, 10), " Hi-light,");
    EXPECT_EQ(CellAt(25, 28).attribute, 0x70);
}

// A review drill says so below the box, before and after the S key; any other not.
TEST_F(StartPrompt, AReviewDrillSaysSo) {
    const std::string note = " Review drill: your words first ";
    TypeAfterTheBanner({Typed('\r', 28)});
    RunStartPrompt(session, progress);
    // With no word to review, row 18 stays blank; this is the other half of the rule.
    EXPECT_EQ(RowText(18), std::string(80, ' '));

    // A single record among the review words is enough to make it a review drill.
    progress.reviewWords[2] = 17;  // the record of a word to review
    for (const std::vector<KeyEvent>& keys :
         {std::vector<KeyEvent>{Typed('\r', 28)}, {Typed('s', 31), Typed('\r', 28)}}) {
        TypeAfterTheBanner(keys);
        RunStartPrompt(session, progress);
        // The note is 32 characters long, so it starts at (80 - 32) / 2 = 24 and covers columns 25
        // to 56; column 30 below lies within it.
        EXPECT_EQ(RowText(18).substr((80 - note.size()) / 2, note.size()), note) << keys.size();
        EXPECT_EQ(CellAt(18, 30).attribute, 0x1E) << "yellow on blue";
    }
}

TEST_F(StartPrompt, TheSKeyTogglesTheSoundAndRedrawsThePrompt) {
    TypeAfterTheBanner({Typed('s', 31), Typed('\r', 28)});
    // S is dealt with inside the prompt and not returned as a choice: the call goes on until
    // Enter.
    EXPECT_EQ(RunStartPrompt(session, progress), Keys::Enter);
    EXPECT_TRUE(session.soundOff);
    EXPECT_EQ(session.tickLengths, (std::array<double, 2>{0, 0}));
    EXPECT_EQ(RowText(2).substr(18, 7), " Off   ");
    EXPECT_NE(RowText(11).find("When You Are Set To Begin The Drill"), std::string::npos) << RowText(11);
    EXPECT_EQ(CellAt(11, 30).attribute, 0x10 | 12);  // the texts again in light red on blue
    EXPECT_EQ(TimerTrapState(), TrapState::Off);
}

}  // namespace
}  // namespace tarvelin
