// SPDX-License-Identifier: GPL-3.0-or-later
// Answering a question on the simulated machine: the highlight bar, number
// keys, wrong and right answers with their follow-up keys, the keys that
// leave the question, and the time running out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/screen_kit.h"
#include "drill/drill.h"
#include "drill/drill_texts.h"
#include "tests/drill/question_fixture.h"

namespace tarvelin {
namespace {

// Plays a whole question through Ask() on the simulated machine and then reads back the screen,
// the progress record and the tones. Ask() does not return until the question is settled, so the
// keys are scripted beforehand at times counted from now. It ends by returning an outcome, by
// throwing SessionEnded on F7, or by throwing SimulationStalled when it still waits and the script
// has run out. A derived fixture adds a trap key that records the display while Ask() is still
// running, for screens that are gone again by the time it returns.
class AnswerLoop : public QuestionTest {
protected:
    // Question 1 of a 10-word drill; choices of 50 characters give 8 seconds at 250 wpm.
    void ShowFirstQuestion(int choices, int correct, int wpm = 250) {
        SetDrill(10, choices, wpm);
        std::vector<std::string> meanings;
        for (int k = 1; k <= choices; ++k) meanings.push_back("meaning " + std::to_string(k) + std::string(40, '.'));
        // Choices count from 1 and choice k stands on screen row 11 + k, so four choices fill rows
        // 12 to 15.
        SetQuestion(1, "abate", meanings, correct);
        DrawDrillHeader(session, progress);
    }
    // RowText gives a string counted from 0 while CellAt counts columns from 1, so substr(1, 2)
    // begins at column 2 and substr(4, 8) at column 5. The mark is black on red (0x40) and "DO
    // AGAIN" light grey on red with the blink bit set (0xC7).
    bool MarkedWrong(int row) const {
        return RowText(row).substr(1, 2) == "X " && CellAt(row, 2).attribute == 0x40 &&
               RowText(row).substr(4, 8) == "DO AGAIN" && CellAt(row, 5).attribute == 0xC7;
    }
};

TEST_F(AnswerLoop, HighlightMovesAndWraps) {
    struct Case {
        const char* name;
        std::vector<KeyEvent> keys;
        int row;
    };
    // With four choices the bar moves over rows 12 to 15, and row 11 stands for no highlight. Down
    // five times goes 12, 13, 14, 15 and wraps to 12.
    const Case cases[] = {
        {"Up from none: the last", {kUpKey}, 15},
        {"Down from none: the first", {kDownKey}, 12},
        {"Up twice", {kUpKey, kUpKey}, 14},
        {"Up from the first wraps", {kDownKey, kUpKey}, 15},
        {"Down from the last wraps", {kUpKey, kDownKey}, 12},
        {"Down five times", {kDownKey, kDownKey, kDownKey, kDownKey, kDownKey}, 12},
        {"Enter with no highlight does nothing", {kEnterKey}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFirstQuestion(4, 2, 0);
        std::vector<KeyEvent> keys = c.keys;
        // F7 ends the session without judging an answer, so the highlight can be read where the
        // other keys left it.
        keys.push_back(kF7Key);
        PressFromNow(0.5, keys);
        EXPECT_THROW(Ask(), SessionEnded);
        EXPECT_EQ(progress.highlightedRow, c.row);
        for (int row = 12; row <= 15; ++row) {
            // The highlighted row is black on light grey (0x70) and the others white on blue
            // (0x1F). When the expected row is 11, none of the four may be highlighted.
            EXPECT_EQ(CellAt(row, 5).attribute, row == c.row ? 0x70 : 0x1F) << row;
            EXPECT_FALSE(MarkedWrong(row)) << row;
        }
        EXPECT_EQ(progress.penalties, 0);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnswerLoop, NumberKeysJudgeTheirChoice) {
    struct Case {
        const char* name;
        int choices, correct;
        char digit;
    };
    // A digit is limited to the number of choices, so 7 of 4 becomes choice 4 on row 15. The digit
    // 0 counts as ten, which puts choice 10 on row 21.
    const Case cases[] = {
        {"2 of 4", 4, 2, '2'},
        {"7 of 4 judges the fourth", 4, 4, '7'},
        {"0 of 10 is the tenth", 10, 10, '0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFirstQuestion(c.choices, c.correct);
        // The digit judges its choice at once; the Enter after it is the key that goes on from a
        // right answer.
        PressFromNow(0.5, {DigitKey(c.digit), kEnterKey});
        EXPECT_EQ(Ask(), QuestionOutcome::Next);
        EXPECT_EQ(progress.highlightedRow, 11 + c.correct);
        EXPECT_EQ(progress.penalties, 0);
        EXPECT_EQ(RowText(10), kCorrectAnswerBanner);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnswerLoop, WrongAnswersCostAPointEachAndTheCountdownRuns) {
    ShowFirstQuestion(4, 2);
    // The question's full credit is counted before it is answered: 4 choices at 2.5 points make
    // 10, and wrong tries take from it.
    EXPECT_EQ(progress.score, 10);
    // Row 12 wrong by Enter, the same line again, then row 14 by its number.
    PressFromNow(0.5, {kDownKey, kEnterKey, kEnterKey, DigitKey('3'), kF7Key}, 0.7);
    // With 0.7 seconds between keys they fall at 0.5, 1.2, 1.9, 2.6 and 3.3 seconds, so F7 comes
    // after the third second, which gives the 3 ticks and 3 elapsed seconds below.
    EXPECT_THROW(Ask(), SessionEnded);
    // A number key blanks the highlighted line first, its "DO AGAIN" with it.
    EXPECT_EQ(RowText(12).substr(1, 2), "X ");
    // From column 5 to column 80 there are 76 cells, all blank now, while the mark in columns 2
    // and 3 stays.
    EXPECT_EQ(RowText(12).substr(4), std::string(76, ' '));
    EXPECT_TRUE(MarkedWrong(14));
    EXPECT_FALSE(MarkedWrong(13));
    // Entering the same wrong line twice costs twice: two penalties for row 12 and one for row 14.
    EXPECT_EQ(progress.penalties, 3);
    EXPECT_EQ(progress.score, 2) << "(4 - 3) x 2.5, halves to even";
    EXPECT_EQ(progress.wrongLineTexts[1], std::string(76, ' '));
    EXPECT_EQ(progress.definitionTexts[1], std::string(13, ' '));
    // The text of a wrong choice is blanked at its own length, here 9 characters and 40 dots, or
    // 49, while definitionCopies keeps the wording.
    EXPECT_EQ(progress.definitionTexts[3], std::string(49, ' '));
    EXPECT_EQ(progress.definitionCopies[3], "meaning 3" + std::string(40, '.'));
    EXPECT_EQ(progress.secondsElapsed, 3);
    EXPECT_EQ(TicksHeard(), 3u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnswerLoop, ANumberBeyondTheChoicesLeavesItsLabelOnTheLastRow) {
    ShowFirstQuestion(4, 1);
    PressFromNow(0.5, {DigitKey('9'), DigitKey('2'), kF7Key});
    EXPECT_THROW(Ask(), SessionEnded);
    // The 9 is judged as choice 4 and is wrong, but the typed label ends up where the "X " mark
    // would stand, so MarkedWrong would not hold for this row.
    EXPECT_EQ(RowText(15).substr(1, 2), "9.");
    EXPECT_TRUE(MarkedWrong(13));
    EXPECT_EQ(progress.penalties, 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnswerLoop, RightAnswerIsCelebratedAndWaitsForItsKey) {
    ShowFirstQuestion(4, 1);
    PressFromNow(0.5, {kDownKey, kEnterKey, kF7Key});
    EXPECT_THROW(Ask(), SessionEnded);
    EXPECT_EQ(endSessionCalls, 1);
    // Columns 4 to 55: a blank, the 49 characters of the meaning, a blank and the code page 437
    // check mark (0xFB), 52 in all.
    EXPECT_EQ(RowText(12).substr(3, 52), " meaning 1" + std::string(40, '.') + " \xFB");
    // The right answer turns yellow on black (0x0E), while the other choices fade from white to
    // light grey on blue (0x17).
    EXPECT_EQ(CellAt(12, 5).attribute, 0x0E);
    EXPECT_EQ(CellAt(13, 5).attribute, 0x17);
    // The check mark replaces the banner's character at index 64, which is column 65, the cell
    // whose colour is tested below.
    EXPECT_EQ(RowText(10).substr(0, 65) + RowText(10).substr(65),
              kCorrectAnswerBanner.substr(0, 64) + "\xFB" + kCorrectAnswerBanner.substr(65));
    EXPECT_EQ(CellAt(10, 20).attribute, 0x2F);
    // Red on green with the blink bit set, against the steady white on green of the rest of the
    // banner.
    EXPECT_EQ(CellAt(10, 65).attribute, 0xA4);
    EXPECT_EQ(RowText(3).substr(35, 34), "  Cumulative Score Displays Next  ");
    EXPECT_EQ(RowText(23).substr(22, 35), ContinuePrompt);
    const std::vector<float> tones = TonesPlayed();
    ASSERT_GE(tones.size(), 3u);
    // Other tones may have been queued earlier, so just the last three are compared.
    EXPECT_EQ(std::vector<float>(tones.end() - 3, tones.end()), (std::vector<float>{200, kSilentFrequency, 400}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnswerLoop, CumulativeScoreAfterAWrongTryOnQuestionTwo) {
    SetDrill(10, 4, 500);
    ASSERT_EQ(session.perfectScore, 200);
    SetQuestion(2, "lucid", {"clear", "dark", "loud", "late"}, 1);
    DrawDrillHeader(session, progress);
    PressFromNow(0.5, {DigitKey('2'), DigitKey('1'), kF7Key});
    EXPECT_THROW(Ask(), SessionEnded);
    // A perfect score of 200 over 10 words gives 20 points a question, or 5 for each of the four
    // choices. One wrong try leaves 15, and with the 20 of question 1 that makes 35 of 40
    // possible, 87.5%, shown as 88.
    EXPECT_EQ(RowText(3).substr(32, 47), "    35 Pts  =   88% of Cumulative Possible Pts ");
    EXPECT_EQ(CellAt(3, 50).attribute, 0x76);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnswerLoop, KeysAfterARightAnswer) {
    struct Case {
        const char* name;
        std::vector<KeyEvent> keys;
        QuestionOutcome outcome;
    };
    const Case cases[] = {
        {"Enter: the next question", {kEnterKey}, QuestionOutcome::Next},
        {"Right: the next question", {kRightKey}, QuestionOutcome::Next},
        {"F10 and digits are passed over", {kF10Key, DigitKey('3'), kEnterKey}, QuestionOutcome::Next},
        {"F1: a new drill", {kF1Key}, QuestionOutcome::NewDrill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFirstQuestion(4, 3);
        // Starts from a different value, so that a change to SetUpAgain can be seen; it must
        // happen for a new drill and not for the next question.
        session.nextStep = NextStep::SameSettings;
        // The answer is scripted apart from the keys that follow it, a second earlier, so those
        // keys meet a question already answered.
        PressFromNow(0.5, {DigitKey('3')});
        PressFromNow(1.5, c.keys);
        EXPECT_EQ(Ask(), c.outcome);
        EXPECT_EQ(session.nextStep == NextStep::SetUpAgain, c.outcome == QuestionOutcome::NewDrill);
        EXPECT_EQ(progress.secondsElapsed, 0);
        EXPECT_EQ(progress.secondsRemaining, 0);
        if (c.outcome == QuestionOutcome::Next) {
            EXPECT_EQ(RowText(3).substr(0, 4), "    ");
            // The mask keeps the background bits alone: the score line must be back on blue,
            // whatever its foreground colour.
            EXPECT_EQ(CellAt(3, 2).attribute & 0x70, 0x10);
            EXPECT_EQ(RowText(10), kCorrectAnswerBanner);
            EXPECT_EQ(CellAt(10, 20).attribute, 0x1F);
        } else {
            EXPECT_EQ(RowText(10), std::string(80, ' '));
        }
        // The countdown was stopped by the answer.
        const size_t ticks = TicksHeard();
        // A countdown still running would add about three ticks in these three simulated seconds.
        SleepSeconds(3);
        EXPECT_EQ(TicksHeard(), ticks);
    }
    EXPECT_TRUE(errors.empty());
}

// The question is left unanswered here, and the keys mean something else than after a right
// answer: F1 restarts the program instead of starting a new drill, and F5 starts a new drill
// instead of listing the history files.
TEST_F(AnswerLoop, KeysThatLeaveTheQuestion) {
    struct Case {
        const char* name;
        KeyEvent key;
        QuestionOutcome outcome;
    };
    const Case cases[] = {
        {"F5: a new drill", kF5Key, QuestionOutcome::NewDrill},
        {"F1: the program anew", kF1Key, QuestionOutcome::Restart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFirstQuestion(4, 3);
        session.nextStep = NextStep::SameSettings;
        PressFromNow(1.5, {c.key});
        EXPECT_EQ(Ask(), c.outcome);
        // A restart must leave nextStep alone; a new drill is what asks for the settings again.
        EXPECT_EQ(session.nextStep == NextStep::SetUpAgain, c.outcome == QuestionOutcome::NewDrill);
        EXPECT_EQ(progress.secondsAllowed, 0);
        EXPECT_EQ(progress.secondsElapsed, 0);
        if (c.outcome == QuestionOutcome::NewDrill) {
            EXPECT_EQ(RowText(6), std::string(80, ' ')) << "screen cleared";
        }
        // No countdown is left running for whatever comes next.
        const size_t ticks = TicksHeard();
        SleepSeconds(3);
        EXPECT_EQ(TicksHeard(), ticks);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnswerLoop, TimeRunningOutTakesThreeEntersToTheNextQuestion) {
    struct Case {
        const char* name;
        int enters;
        bool reachesNext;
    };
    const Case cases[] = {{"three Enters", 3, true}, {"two are not enough", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFirstQuestion(4, 2);
        DefineCountingKeys();
        soundHandled = 0;
        // This moves the highlight but judges nothing, so the time still runs out with a line
        // highlighted.
        PressFromNow(0.5, {kDownKey});
        // After the 8 seconds: keys other than Enter are passed over; an S
        // pressed while the explanation waits is dropped.
        std::vector<KeyEvent> keys = {Key('x', 45), kEnterKey, kSoundKey, kEnterKey};
        if (c.enters == 3) keys.push_back(kEnterKey);
        PressFromNow(9, keys);
        if (!c.reachesNext) {
            // With two Enters the script runs out while Ask() still waits for the third, and the
            // simulation stops instead of hanging.
            EXPECT_THROW(Ask(), SimulationStalled);
            continue;
        }
        EXPECT_EQ(Ask(), QuestionOutcome::Next);
        EXPECT_EQ(soundHandled, 0);
        // The drill has 10 words, so index 10 is the entry of the last question, although the word
        // was missed on question 1.
        EXPECT_EQ(progress.missedWords[10], 201) << "kept for the last question";
        EXPECT_EQ(progress.score, 0) << "the question's credit taken back";
        EXPECT_EQ(progress.secondsElapsed, 0);
        EXPECT_FALSE(progress.timeExpired);
        // One tick for each of the 8 seconds allowed, and none while the explanation waits.
        EXPECT_EQ(TicksHeard(), 8u);
        // The explanation: the word boxed again, the time-out text gone, the meaning on its sign.
        EXPECT_NE(RowText(6).find("No.  1  abate"), std::string::npos);
        EXPECT_EQ(RowText(10).substr(0, 79), std::string(79, ' '));
        EXPECT_NE(RowText(12).find("Of the Four definitions shown, the nearest in meaning is;"), std::string::npos);
        // 49 characters: an odd length is padded with two blanks.
        EXPECT_NE(RowText(15).find("\xB3  meaning 2" + std::string(40, '.') + " \xB3"), std::string::npos);
        EXPECT_EQ(RowText(3).substr(35, 34), "  Cumulative Score Displays Next  ");
        EXPECT_EQ(RowText(23).substr(22, 35), ContinuePrompt);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnswerLoop, HelpAskedForJustBeforeTheTimeRanOutComesBack) {
    struct Case {
        const char* name;
        bool quitHelpAgain;
    };
    // After the time-out the first Enter brings the help back, and only q leaves it. Without the q
    // the two remaining Enters are spent on the help, so Ask() never gets past it and stalls.
    const Case cases[] = {{"q leaves the help shown again", true}, {"without it Enter does not", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFirstQuestion(4, 2);
        PressFromNow(0.5, {kF3Key, Key('q', 16)});
        std::vector<KeyEvent> keys = {kEnterKey};
        if (c.quitHelpAgain) keys.push_back(Key('q', 16));
        keys.insert(keys.end(), {kEnterKey, kEnterKey});
        PressFromNow(10, keys);
        if (c.quitHelpAgain) {
            EXPECT_EQ(Ask(), QuestionOutcome::Next);
            EXPECT_EQ(progress.missedWords[10], 201);
        } else {
            EXPECT_THROW(Ask(), SimulationStalled);
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnswerLoop, EscapeIsEnabledWhileAnsweringAndSoundAfterARightAnswer) {
    ShowFirstQuestion(4, 1);
    DefineCountingKeys();
    // Both slots start in a state that keeps their handlers from running, so the counts below show
    // that Ask() itself turns them on.
    SetKeyTrap(kEscKeySlot, TrapState::Off);
    SetKeyTrap(kSoundKeySlot, TrapState::Stopped);
    // Esc at once; S held until the first tick enables it; S again after the answer.
    PressFromNow(0.5, {kEscKey, kSoundKey});
    PressFromNow(1.5, {kDownKey, kEnterKey, kSoundKey, kEnterKey});
    EXPECT_EQ(Ask(), QuestionOutcome::Next);
    EXPECT_EQ(escHandled, 1);
    // One is the early S, held by the stopped slot until the first tick, and the other is the S
    // pressed after the right answer.
    EXPECT_EQ(soundHandled, 2);
    EXPECT_TRUE(errors.empty());
}

// After a right answer the help, the guide and the list of history files are
// shown over the question; the same question then waits for its key again.
class AnswerLoopKeys : public AnswerLoop {
protected:
    AnswerLoopKeys() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/tarvelin-answer-keys-XXXXXX";
        // mkdtemp writes the finished name over the X's in the buffer, so the pattern holds the
        // real folder afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        folder = pattern;
        // Has to be read before the working directory changes below, since the destructor returns
        // to it.
        previous = std::filesystem::current_path();
        // The outside programs show nothing here: what they show is theirs.
        MakeSilentProgram(folder / "qv-doc.exe");
        MakeSilentProgram(folder / "scores" / "fla.exe");
        // The folder exists by now because MakeSilentProgram creates the parent folders of the
        // program it writes.
        std::filesystem::current_path(folder / "scores");
        DefineTrapKey(kPictureSlot, 0, 88);
        // Runs at the safe points inside Ask() and records what is on display at that moment. The
        // entries of the four vectors belong together: index i in each is the same press of the
        // picture key.
        OnKeyTrap(kPictureSlot, [this] {
            pages.push_back(machine.block->display.visiblePage);
            const int page = machine.block->display.visiblePage;
            // Two bytes for each cell, 25 x 80 x 2 = 4000 in all, so a changed colour shows up as
            // well as a changed character. It is taken from page 0 even while another page is
            // visible.
            std::string question;  // page 0, characters and colours
            for (int row = 1; row <= 25; ++row) {
                for (int column = 1; column <= 80; ++column) {
                    question += static_cast<char>(CellAt(row, column).character);
                    question += static_cast<char>(CellAt(row, column).attribute);
                }
            }
            questionPages.push_back(question);
            rowsShown.push_back(RowText(25, page));
            // The bands are yellow on red (0x4E), sampled at the left end of row 2 and the right
            // end of row 4; the 29 characters of the title begin at column 30 of row 3.
            bandsShown.push_back(CellAt(2, 1, page).attribute == 0x4E && CellAt(4, 80, page).attribute == 0x4E &&
                                 RowText(3, page).substr(29, 29) == "***Tarvelin DOS User Files***");
        });
        SetKeyTrap(kPictureSlot, TrapState::On);
    }
    ~AnswerLoopKeys() override {
        // Leaves the temporary folder before deleting it, so the process is not left in a
        // directory that no longer exists.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    // The file is a script whose interpreter, /bin/true, exits at once with success and prints
    // nothing; it needs the execute permission to be started.
    static void MakeSilentProgram(const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/true\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    static constexpr int kPictureSlot = 25;
    const KeyEvent kPictureKey = Key(0, 88);
    const KeyEvent kShiftF3Key = Key(0, 86, 0, kShiftLeft);
    std::filesystem::path folder, previous;
    std::vector<int> pages;                  // the visible page at each picture key
    std::vector<std::string> rowsShown;      // its row 25 then
    std::vector<bool> bandsShown;            // whether it showed the history list's title on its red bands
    std::vector<std::string> questionPages;  // page 0 then
};

// The answer at 0.5 seconds opens the wait for a follow-up key, and each case then visits one
// screen and comes back. Index 0 of the recordings is the question before the visit, index 1 the
// visited screen and the last one the question restored.
TEST_F(AnswerLoopKeys, HelpGuideAndHistoryListAfterARightAnswer) {
    struct Case {
        const char* name;
        KeyEvent key;
        KeyEvent leave;  // the key that ends the screen shown
        int page;        // visible while it shows (the guide here ends at once)
        bool escapeOff;  // Esc dropped while the screen shows
    };
    const Case cases[] = {
        {"F3: help on page 1, q leaves it", kF3Key, Key('q', 16), 1, true},
        {"Shift+F3: the guide", kShiftF3Key, kPictureKey, 0, false},
        {"F5: the history files on page 2, Enter leaves them", kF5Key, kEnterKey, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole loop, so recordings left from one case would shift
        // the indexes of the next.
        pages.clear();
        rowsShown.clear();
        bandsShown.clear();
        questionPages.clear();
        ShowFirstQuestion(4, 3);
        DefineCountingKeys();
        escHandled = 0;
        PressFromNow(0.5, {DigitKey('3')});
        // Pictures before the key and while its screen shows, with an Esc;
        // a picture and an Esc once the question is back; then the key that goes on.
        PressFromNow(1.5, {kPictureKey, c.key, kPictureKey, kEscKey, c.leave, kPictureKey, kEscKey, kEnterKey}, 1);
        EXPECT_EQ(Ask(), QuestionOutcome::Next);

        // The checks below index entry 1 and the last one, so the test stops here if too few
        // pictures were taken.
        ASSERT_GE(pages.size(), 3u);
        // The guide ends at once, so its second picture already shows the question on page 0, and
        // its leaving key is simply one more picture.
        EXPECT_EQ(pages[1], c.page);
        if (c.page == 1) {
            EXPECT_NE(rowsShown[1].find("]=Next Page"), std::string::npos);
        }
        if (c.page == 2) {
            EXPECT_EQ(rowsShown[1].substr(22, 35), ContinuePrompt);
            EXPECT_TRUE(bandsShown[1]) << "the list's title drawn whole over the question's window";
        }
        EXPECT_EQ(pages.back(), 0) << "the question's page again";
        // The answered question comes back as it was: banner, score and prompt.
        EXPECT_TRUE(questionPages.back() == questionPages.front());
        EXPECT_EQ(machine.block->display.activePage, 0);
        // The header drawn again; the banner turned blue by the Enter that went on.
        EXPECT_EQ(RowText(25).substr(0, 20), "Hit <Line Number> Or");
        EXPECT_EQ(RowText(1).substr(3, 10), "Robin Ashe");
        EXPECT_EQ(RowText(10), kCorrectAnswerBanner);
        EXPECT_EQ(CellAt(10, 20).attribute, 0x1F);
        // Two Esc presses are scripted, one during the visit and one after it. The help drops the
        // first, leaving 1; the other two screens let both count.
        EXPECT_EQ(escHandled, c.escapeOff ? 1 : 2);
        EXPECT_EQ(std::filesystem::current_path(), folder / "scores");
        EXPECT_EQ(progress.penalties, 0);
        // The answer came half a second in, before the first tick was due, so even one tick would
        // mean that a countdown was still running.
        EXPECT_EQ(TicksHeard(), 0u) << "no countdown runs on";
        for (int e : errors) ADD_FAILURE() << "error " << e;
        // Emptied after reporting, so that the next case does not report the same errors again.
        errors.clear();
    }
}

}  // namespace
}  // namespace tarvelin
