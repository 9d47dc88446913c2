// SPDX-License-Identifier: GPL-3.0-or-later
// The drill set-up: the new user's name, the three selectors with their wraps,
// the function keys of the set-up screens, and the history file it makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_kit.h"
#include "tests/users/users_fixture.h"
#include "users/users.h"

namespace tarvelin {
namespace {

// Scripts timed key presses into a simulated machine, runs SetUpDrill on them, and checks the
// session it leaves, the screens captured on the way and the files written. A test fills the key
// queue first and then calls Run, so every key must be typed before the code that reads it starts.
// The fixture's session and key clock live through several runs in one test, and each loop pass
// therefore resets what it must not inherit. EndOfSession is thrown by the callback handed to
// SetUpDrill, which turns ending the program into something a test can expect.
struct EndOfSession {};

// Holds the session under test and the time of the next key. The usual order is to prepare the
// session, call Type, Pause and Select to queue keys, then call Run. When Run throws, its last
// lines are skipped, so a test that goes on afterwards has to reset the key clock itself.
class DrillSetUp : public UsersConsole {
protected:
    // Keys typed one after another from a second from now; Pause leaves a gap.
    void Type(const std::vector<KeyEvent>& keys, double gap = 0.6) {
        // Zero means that no key is queued yet, so the first key is placed one second ahead of the
        // machine's clock. Later calls carry on from the last key. Without the reset to zero after
        // a run, new keys would get times counted from the old script.
        if (at == 0) at = machine.link->NowMicros() + 1000000;
        for (const KeyEvent& key : keys) {
            machine.link->Script({{at, key}});
            // The gap comes after the key, so it also separates this call's last key from the next
            // call's first. With the default 0.6, three keys fall at 1.0, 1.6 and 2.2 seconds, and
            // the next call starts at 2.8.
            at += static_cast<int64_t>(gap * 1e6);
        }
    }
    // Only moves the clock on, so it belongs after a Type. Called first, it would make the time
    // nonzero, and Type would then skip its start from the machine's present time.
    void Pause(double seconds) { at += static_cast<int64_t>(seconds * 1e6); }
    void Run() {
        // The callback throws instead of returning, so a key that ends the program leaves
        // SetUpDrill at once, and the three lines below do not run.
        SetUpDrill(session, [] { throw EndOfSession{}; });
        at = 0;
        // Gives keys that the set-up did not read a second to arrive, then drops them, so that
        // they cannot answer the first screen of the next run.
        SleepSeconds(1);
        FlushKeys();
    }
    // Makes the session look like that of a user who already has a history file, so the set-up
    // asks for no name. It sets only these two fields: call it after the session is reset, or the
    // reset wipes them, and after a change of folder, so that the file lands in the right one.
    void PreviousUser() {
        session.userName = "ANN";
        session.historyFileName = "USR10001.PTS";
        AddUser("Usr10001.PTS", "ANN");
    }
    // The three selectors, each ended by Enter, and the Enter that the last one waits for.
    void Select(const std::vector<KeyEvent>& speed, const std::vector<KeyEvent>& words,
                const std::vector<KeyEvent>& choices) {
        // An empty list still sends the Enter, which accepts the value as it stands. Select({},
        // {}, {}) is therefore four Enters: three selectors and the last screen.
        Type(speed + std::vector<KeyEvent>{kEnterKey});
        Type(words + std::vector<KeyEvent>{kEnterKey});
        Type(choices + std::vector<KeyEvent>{kEnterKey, kEnterKey});
    }
    // The next run of the program for the same user, its set-up's first screen
    // taken as a picture and passed with the values as they stand.
    void RunAgainToTheSetUp() {
        // A fresh session carries no choices over from the run before, so whatever the next run
        // shows of them must have come from the files on the disk.
        session = SessionState{};
        pictures.clear();
        PreviousUser();
        Type({Typed('x'), kPictureKey});
        Select({}, {}, {});
        Run();
    }
    // Takes words, choices, speed in that order, which is not the order of the screens, where
    // speed comes first. All three are int, so swapped arguments would compile.
    static void ExpectSettings(const DrillSettings& s, int words, int choices, int speed, const std::string& what) {
        EXPECT_EQ(s.words, words) << what;
        EXPECT_EQ(s.choices, choices) << what;
        EXPECT_EQ(s.readingSpeedWpm, speed) << what;
    }

    // Kept between runs on purpose: a second Run without a reset is another drill of the same
    // session, and assigning SessionState{} stands for a new start.
    SessionState session;
    // Machine time in microseconds at which the next key arrives, or 0 when nothing has been
    // queued since the last run.
    int64_t at = 0;
};

// Each case types a name and compares what is kept. The run of letters pts is taken out, so
// Scripts leaves Scri and pts alone leaves nothing; a name stops at 25 characters; signs are
// dropped, but an inner blank stays. Backspace takes one letter, while Del and Left clear the
// whole entry. An empty result becomes NO_NAME.
TEST_F(DrillSetUp, ANewUserNameIsTypedWithItsRules) {
    struct Case {
        const char* what;
        std::vector<KeyEvent> keys;
        std::string name;
    };
    const Case cases[] = {
        {"Scripts", TypedText("Scripts"), "Scri"},
        {"pts", TypedText("pts"), "NO_NAME"},
        {"26 letters", TypedText("abcdefghijklmnopqrstuvwxyz"), "abcdefghijklmnopqrstuvwxy"},
        {"a blank inside", TypedText("ANN LEE"), "ANN LEE"},
        {"signs", TypedText("A!.b,\"x"), "Abx"},
        {"Backspace", TypedText("abc") + std::vector<KeyEvent>{kBackspaceKey} + TypedText("d"), "abd"},
        {"Del erases", TypedText("ab") + std::vector<KeyEvent>{kDelKey} + TypedText("cd"), "cd"},
        {"Left erases", TypedText("ab") + std::vector<KeyEvent>{kLeftKey} + TypedText("cd"), "cd"},
        {"nothing", {}, "NO_NAME"},
        {"F1", TypedText("ab") + std::vector<KeyEvent>{FunctionKey(1)}, "NO_NAME"},
    };
    // Accepts numbers from 10000 to 29999: two digits from 10 to 29, then any three. The match
    // covers the whole name, including the mixed case of Usr and the capitals of PTS.
    const std::regex fileName("Usr(1[0-9]|2[0-9])[0-9]{3}\\.PTS");
    for (const Case& c : cases) {
        session = SessionState{};
        // F1 leaves the field by itself, so no Enter may follow it, or that Enter would be left
        // over for the next screen. The test for character 0 tells the function key from a typed
        // key with the same scan code.
        const bool endsWithF1 = !c.keys.empty() && c.keys.back().scanCode == 59 && c.keys.back().character == 0;
        Type(c.keys);
        if (!endsWithF1) Type({kEnterKey});
        Pause(6);  // the notice of a missing name stays five seconds
        Type({Typed('x')});
        Select({}, {}, {});
        Run();
        EXPECT_EQ(session.userName, c.name) << c.what;
        EXPECT_TRUE(std::regex_match(session.historyFileName, fileName)) << session.historyFileName;
        EXPECT_TRUE(Exists(session.historyFileName)) << c.what;
        // The set-up only creates the file. It must exist but stay empty, since no drill has been
        // done yet.
        EXPECT_EQ(Bytes(session.historyFileName), "") << c.what;
        ExpectSettings(session.settings, 25, 10, 100, c.what);
    }
}

// A new user whose name a linked history file holds is warned before the set-up
// goes on, and may start over instead.
TEST_F(DrillSetUp, ANewUserOfALinkedUsersNameIsWarned) {
    // The same warning is answered in both ways, F1 first and then x. The linked name is stored in
    // capitals and typed in small letters, so the match must ignore case.
    for (const bool goesOn : {false, true}) {
        session = SessionState{};
        session.linkedUsers["ANN LEE"] = "Usr10002.PTS";
        Type(TypedText("ann lee"));
        Type({kEnterKey});
        Type({kPictureKey, goesOn ? Typed('x') : FunctionKey(1)});
        if (goesOn) Select({}, {}, {});
        // The keys are only queued at this point, so clearing here still comes before the first
        // picture of this run.
        pictures.clear();
        Run();
        EXPECT_EQ(session.nextStep == NextStep::StartOver, !goesOn);
        ASSERT_FALSE(pictures.empty());
        EXPECT_NE(pictures[0].rows[13].find("Usr10002.PTS of this name is a link"), std::string::npos)
            << pictures[0].rows[13];
        if (goesOn) {
            EXPECT_TRUE(Exists(session.historyFileName)) << "a file of its own, as warned";
        }
    }
}

TEST_F(DrillSetUp, TheNameFieldAndTheMissingNameNotice) {
    // Two runs share this test: one with a name, one with Enter alone. Rows and columns count from
    // 0, so rows[17] is the 18th screen row, and an attribute is found at row * 80 + column.
    Type(TypedText("Ab"));
    Type({kPictureKey, kEnterKey, kPictureKey});
    Pause(6);
    Type({Typed('x')});
    Select({}, {}, {});
    Run();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].rows[12].substr(23, 34), "      Getting New User-name       ");
    // The 43 characters from column 7 end at column 49, so the typed Ab stands on columns 48 and
    // 49. The attribute checked below at column 48 is that of the letter A.
    EXPECT_EQ(pictures[0].rows[17].substr(7, 43), " Type A New User-name And Press <Enter>: Ab");
    EXPECT_EQ(pictures[0].rows[19].substr(28, 24), "  <BkSpc or Del=Erase>  ");
    EXPECT_EQ(pictures[0].attributes[17 * 80 + 48], 0x0C);  // typed letters in light red on black
    EXPECT_EQ(session.userName, "Ab");

    session = SessionState{};
    pictures.clear();
    Type({kEnterKey, kPictureKey});
    Pause(6);
    Type({Typed('x')});
    Select({}, {}, {});
    Run();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rows[17].substr(12, 54), "      No User-name Was Entered - Please Continue      ");
    EXPECT_EQ(pictures[0].rows[24].substr(11, 58), "  <F1=Start Over> <F3=Help> <Shift+F3=See Documentation>  ");
}

// Blanks alone make no name: refused with a word why, and typed again. Only the
// name typed at last gets a history file.
TEST_F(DrillSetUp, ANameOfBlanksOnlyIsRefusedAndTypedAgain) {
    // Counts the names accepted so far. The folder keeps its files from one pass to the next, so
    // the number of .PTS files must grow by exactly one each time.
    int files = 0;
    // The third entry holds letters, but pts is taken out of a name, so only its two blanks remain
    // and it is refused like the others.
    for (const char* blanks : {" ", "   ", "  pts"}) {
        SCOPED_TRACE(std::string("\"") + blanks + "\"");
        session = SessionState{};
        pictures.clear();
        Type(TypedText(blanks) + std::vector<KeyEvent>{kEnterKey, kPictureKey});
        // Leaves the refusal time to go away before BO is typed. The picture is queued ahead of
        // this pause, while the message still shows.
        Pause(4);
        Type(TypedText("BO") + std::vector<KeyEvent>{kEnterKey});
        Type({Typed('x')});
        Select({}, {}, {});
        Run();
        EXPECT_EQ(session.userName, "BO");
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].rows[17].substr(12, 54), "    A User-name Needs A Letter Or A Digit - Retype    ");
        EXPECT_EQ(pictures[0].attributes[17 * 80 + 20], 0x0C) << "light red on black";
        ++files;
        int made = 0;
        for (const auto& entry : std::filesystem::directory_iterator(".")) made += entry.path().extension() == ".PTS";
        EXPECT_EQ(made, files) << "one history file for each name, none for the blanks";
    }
}

// Every case starts from 25 words, 10 choices and 100 words a minute. Speed moves by 20 between 20
// and 500: 20 steps up give 100 + 400 = 500, and the 21st wraps to 20. Words end at 1 and 100,
// with 5 next above 1. Choices are not symmetric: Up from 10 gives 2, but Down from 3 goes back to
// 10 without showing 2.
TEST_F(DrillSetUp, TheSelectorsStepAndWrap) {
    struct Case {
        const char* what;
        std::vector<KeyEvent> speed, words, choices;
        int expectedWords, expectedChoices, expectedSpeed;
    };
    // In the row with typed letters, capital P acts as Down and capital H as Up, because their
    // character codes, 80 and 72, equal the scan codes of those arrows. The speed thus goes 100,
    // 80, 60, 80, words go to 30 and choices to 9. Small h and p have other codes and do nothing.
    const Case cases[] = {
        {"defaults", {}, {}, {}, 25, 10, 100},
        {"speed Up x20", Times(20, kUpKey), {}, {}, 25, 10, 500},
        {"speed Up x21", Times(21, kUpKey), {}, {}, 25, 10, 20},
        {"speed Down x4", Times(4, kDownKey), {}, {}, 25, 10, 20},
        {"speed Down x5", Times(5, kDownKey), {}, {}, 25, 10, 500},
        {"words Down x5", {}, Times(5, kDownKey), {}, 1, 10, 100},
        {"words Down x6", {}, Times(6, kDownKey), {}, 100, 10, 100},
        {"words Down x5, Up", {}, Times(5, kDownKey) + std::vector<KeyEvent>{kUpKey}, {}, 5, 10, 100},
        {"words Down x6, Up", {}, Times(6, kDownKey) + std::vector<KeyEvent>{kUpKey}, {}, 1, 10, 100},
        {"words Up", {}, {kUpKey}, {}, 30, 10, 100},
        {"choices Up", {}, {}, {kUpKey}, 25, 2, 100},
        {"choices Up, Down", {}, {}, {kUpKey, kDownKey}, 25, 10, 100},
        {"choices Down x7", {}, {}, Times(7, kDownKey), 25, 3, 100},
        {"choices Down x8", {}, {}, Times(8, kDownKey), 25, 10, 100},
        {"typed P and H", {Typed('P'), Typed('P'), Typed('H')}, {Typed('H')}, {Typed('P')}, 30, 9, 80},
        {"h, p, x and 8 do nothing", {Typed('h'), Typed('p'), Typed('x'), Typed('8')}, {}, {}, 25, 10, 100},
    };
    for (const Case& c : cases) {
        session = SessionState{};
        PreviousUser();
        Type({Typed('x')});
        Select(c.speed, c.words, c.choices);
        Run();
        EXPECT_FALSE(session.nextStep == NextStep::StartOver) << c.what;
        ExpectSettings(session.settings, c.expectedWords, c.expectedChoices, c.expectedSpeed, c.what);
        // The values are also stored as the last used ones, from which the next drill of the same
        // session starts.
        ExpectSettings(session.lastUsedSettings, c.expectedWords, c.expectedChoices, c.expectedSpeed, c.what);
    }
}

// A step is announced when the program waits again, not in the middle of its
// drawing, where the presenter would send a half-drawn line and the rest a
// frame later. A typed key's tone is waited for inside the step: the screen
// stands so meanwhile, and is shown then too.
TEST_F(DrillSetUp, EachSelectorStepReachesThePresenterAsOneChange) {
    // Runs a whole set-up and returns how far the change counter moved. The counter belongs to the
    // machine and is not reset between runs, so only a difference means anything.
    const auto changesOfARun = [&](const std::vector<KeyEvent>& speedKeys) {
        session = SessionState{};
        PreviousUser();
        Type({Typed('x')});
        Select(speedKeys, {}, {});
        // Read after the keys are queued and right before the run, so that only changes made by
        // the set-up are counted.
        const uint32_t before = machine.block->changes.load();
        Run();
        return machine.block->changes.load() - before;
    };
    // The changes of a run without any step. Subtracting them leaves those of the arrow keys
    // alone.
    const uint32_t withoutSteps = changesOfARun({});
    const struct {
        const char* what;
        std::vector<KeyEvent> keys;
        uint32_t changes;
    } cases[] = {
        {"Down", {kDownKey}, 1},
        {"Down, Up, Up", {kDownKey, kUpKey, kUpKey}, 3},
        {"Down x5, the last one wrapping", Times(5, kDownKey), 5},
        {"typed P and H", {Typed('P'), Typed('H')}, 4},
    };
    // An arrow costs one change a step, even when it wraps. A typed letter costs two, one while
    // its tone sounds and one when the program waits again, so P and H make 4.
    for (const auto& c : cases) EXPECT_EQ(changesOfARun(c.keys) - withoutSteps, c.changes) << c.what;
}

// The key that answers the notice brings the panel and the first selector,
// announced once when the selector waits: a presenter woken halfway would send
// half the panel and the rest a frame later.
TEST_F(DrillSetUp, TheKeyOnTheNoticeBringsThePanelAsOneChange) {
    const auto changesUntilTheWait = [&](const std::vector<KeyEvent>& keys) {
        session = SessionState{};
        PreviousUser();
        Type(keys);
        const uint32_t before = machine.block->changes.load();
        // No key ends the set-up here. It waits for one that never comes, and the simulation
        // throws, which stops the count exactly at the wait.
        EXPECT_THROW(SetUpDrill(session, [] { throw EndOfSession{}; }), SimulationStalled);
        // SetUpDrill is called directly here, without Run, so the key clock must be reset by hand
        // before the next call queues its keys.
        at = 0;
        return machine.block->changes.load() - before;
    };
    // The changes up to the notice itself. One more is allowed for the key that answers it,
    // whichever key that is.
    const uint32_t atTheNotice = changesUntilTheWait({});
    const struct {
        const char* what;
        KeyEvent key;
    } cases[] = {{"x", Typed('x')}, {"Enter", kEnterKey}, {"Down", kDownKey}};
    for (const auto& c : cases) EXPECT_EQ(changesUntilTheWait({c.key}) - atTheNotice, 1u) << c.what;
}

TEST_F(DrillSetUp, TheSameUserStartsFromTheLastValuesAStartOverFromTheDefaults) {
    PreviousUser();
    Type({Typed('x')});
    // One step in each selector: 100 up to 120, 25 down to 20, 10 down to 9.
    Select({kUpKey}, {kDownKey}, {kDownKey});
    Run();
    ExpectSettings(session.settings, 20, 9, 120, "first drill");
    // The session is not reset, so this run begins at 120, 20 and 9, and a single Up makes 140
    // while the other two stay.
    Type({Typed('x')});
    Select({kUpKey}, {}, {});
    Run();
    ExpectSettings(session.settings, 20, 9, 140, "another drill");
    session = SessionState{};
    PreviousUser();
    Type({Typed('x')});
    Select({}, {}, {});
    Run();
    ExpectSettings(session.settings, 25, 10, 100, "after a start-over");
}

// Each key must start over from each of the three selectors. The typed signs work through their
// character codes: 59 for the semicolon and 63 for the question mark equal the scan codes of F1
// and F5.
TEST_F(DrillSetUp, TheStartOverKeysEndTheSetUp) {
    struct Case {
        const char* what;
        KeyEvent key;
    };
    const Case cases[] = {
        {"F1", FunctionKey(1)}, {";", Typed(';')}, {"F5", FunctionKey(5)},
        {"?", Typed('?')},      {"Tab", kTabKey},  {"Shift+Tab", Key(0, 15, 0, kShiftLeft)},
    };
    for (const Case& c : cases) {
        // The stage is the number of Enters sent before the key: 0 leaves it to the speed
        // selector, 1 to the words and 2 to the choices.
        for (int stage = 0; stage < 3; ++stage) {
            session = SessionState{};
            PreviousUser();
            Type({Typed('x')});
            Type(Times(stage, kEnterKey));
            Type({c.key});
            Run();
            EXPECT_TRUE(session.nextStep == NextStep::StartOver) << c.what << " at stage " << stage;
        }
    }
}

TEST_F(DrillSetUp, F1AfterAFailedRestartTriesTheProgramFileAndComesBack) {
    // The session runs in the scores folder, one level below the place where the program file is
    // looked for. In the first half no such file has been put there, so F1 falls back to a plain
    // start-over, and the current folder must still be scores.
    std::filesystem::create_directories("scores");
    ChangeFolder("scores");
    PreviousUser();
    session.programRestartFailed = true;
    Type({Typed('x'), FunctionKey(1)});
    Run();
    EXPECT_TRUE(session.nextStep == NextStep::StartOver);
    EXPECT_EQ(std::filesystem::current_path().filename(), "scores");

    Put("../tarvelin.exe", "#!/bin/true\n");
    // The file must be executable to be started. With it in place the same key ends in
    // ProgramStartedInPlace instead of a return.
    chmod("../tarvelin.exe", 0755);
    // Clears the StartOver left by the first half, so that the second run does not begin with its
    // answer already set.
    session.nextStep = NextStep::SameSettings;
    Type({Typed('x'), FunctionKey(1)});
    EXPECT_THROW(Run(), ProgramStartedInPlace);
}

TEST_F(DrillSetUp, F7AndItsTypedTwinEndTheProgram) {
    // The capital A has character code 65, the scan code of F7, and so ends the program as well.
    // The key is sent on the words selector, after one Enter.
    for (const KeyEvent& key : {FunctionKey(7), Typed('A')}) {
        session = SessionState{};
        PreviousUser();
        Type({Typed('x'), kEnterKey, key});
        EXPECT_THROW(Run(), EndOfSession);
        // The exception skipped the end of Run, so its clean-up is done here: the clock is reset,
        // and late keys are waited for and dropped before the next pass.
        at = 0;
        SleepSeconds(2);
        FlushKeys();
    }
}

TEST_F(DrillSetUp, HelpAndDocumentationLeaveTheSelectorScreenAsItWas) {
    // The pairs are F3 with the equals sign, and Shift+F3 with a capital V. Each is pressed after
    // one step up, so the screen to be restored shows 120 and not the default.
    for (const KeyEvent& key : {FunctionKey(3), Typed('='), kShiftF3Key, Typed('V')}) {
        session = SessionState{};
        pictures.clear();
        PreviousUser();
        Type({Typed('x'), kUpKey, kPictureKey, key});
        // The longer gap follows q, which gives the screen a full second to come back before the
        // second picture is taken.
        Type({Typed('q'), kPictureKey}, 1);
        Select({}, {}, {});
        Run();
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_TRUE(pictures[0] == pictures[1]) << key.character << "/" << int(key.scanCode);
        EXPECT_EQ(pictures[1].rows[8].substr(24, 30), " Set Reading Speed       120  ");
        ExpectSettings(session.settings, 25, 10, 120, "after help");
    }
}

TEST_F(DrillSetUp, TheSetUpScreenAndTheWordingThatFollowsTheArrows) {
    PreviousUser();
    // Pictures 0 to 3 show the speed selector at the start, after Down, after Up and after Enter.
    // The next line adds two on the last screen, with x between them to show that only Enter
    // leaves it.
    Type({Typed('x'), kPictureKey, kDownKey, kPictureKey, kUpKey, kPictureKey, kEnterKey, kPictureKey});
    Type({kEnterKey, kEnterKey, kPictureKey, Typed('x'), kPictureKey, kEnterKey});
    Run();
    ASSERT_EQ(pictures.size(), 6u);
    const ScreenPicture& start = pictures[0];
    EXPECT_EQ(start.rows[2].substr(22, 34), "\x10 Setting Up A New Drill For ANN \x11");
    // The 5OO in this text is written with capital letters O, not zeros, and so is the F1O in the
    // bottom row below. Digits in their place would make the comparison fail.
    EXPECT_EQ(start.rows[4].substr(4, 72), " Please SCROLL for a  Reading Speed  Up To 5OO WPM (Words Per Minute.)  ");
    EXPECT_EQ(start.rows[8].substr(24, 30), " Set Reading Speed       100 \x18");
    EXPECT_EQ(start.rows[11].substr(24, 30), "   Press <Enter> To Select    ");
    EXPECT_EQ(start.rows[18].substr(18, 44), " Note: A higher Reading Speed increases the ");
    EXPECT_EQ(start.rows[24], "<F1=Start Over> <F3=Help> <Shft+F3=Documentation> <F1O=Go To Bar Chart & Stats> ");
    EXPECT_EQ(start.rows[22].substr(22, 36), std::string(36, '\xC4'));
    EXPECT_EQ(pictures[1].rows[18].substr(18, 44), " Note: A slower Reading Speed decreases the ");
    // The number is right-aligned: 100 fills columns 49 to 51, and 80 must leave column 49 blank,
    // or the old 1 would make it look like 180.
    EXPECT_EQ(pictures[1].rows[8].substr(47, 6), "   80 ");
    EXPECT_EQ(pictures[2].rows[18].substr(18, 44), " Note: A higher Reading Speed increases the ");
    EXPECT_EQ(pictures[3].rows[8].substr(24, 30), " OK  Reading Speed       100  ");
    EXPECT_EQ(pictures[3].rows[11].substr(34, 20), "Enter> To Continue..");
    // After the choices: a light-blue bar on row 25 until Enter.
    EXPECT_EQ(pictures[4].rows[24], std::string(80, '\xDB'));
    EXPECT_EQ(pictures[5].rows[24], std::string(80, '\xDB'));
    EXPECT_EQ(pictures[4].attributes[24 * 80] & 0x0F, 9);
}

// Pictures 0 and 1 stand before and after the typed sign, and 2 to 5 each follow one F2. The time
// goes 100, 150, 200, 100 and 150 percent, so the run ends at 150, and that is what the options
// file must hold.
TEST_F(DrillSetUp, F2StepsTheExtendedTimeShownOnlyWhenNotStandardAndKeptForTheUser) {
    PreviousUser();
    // "<" shares F2's code but stays an ordinary key.
    Type({Typed('x'), Typed('x'), kPictureKey, Typed('<'), kPictureKey, FunctionKey(2), kPictureKey, FunctionKey(2),
          kPictureKey, FunctionKey(2), kPictureKey, FunctionKey(2), kPictureKey});
    Select({}, {}, {});
    Run();
    ASSERT_EQ(pictures.size(), 6u);
    EXPECT_TRUE(pictures[1] == pictures[0]) << "\"<\" changes nothing";
    // As wide as the two text lines, 43 columns, so the same cut from column 18 serves both for a
    // line and for the bare pattern.
    const std::string pattern(43, '\xC4');
    const struct {
        const char* row17;
    } steps[] = {{pattern.c_str()},
                 {" Extended Time:  1.5 x The Seconds Allowed "},
                 {" Extended Time:  2 x The Seconds Allowed   "},
                 {pattern.c_str()}};
    // Starts at picture 1, the one taken after the ordinary key, so the first step is still
    // standard time. The member row17 counts rows from 1 and is rows[16] here.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i + 1].rows[16].substr(18, 43), steps[i].row17);
    }
    EXPECT_TRUE(pictures[4] == pictures[1]) << "back to standard: the screen as it was";
    EXPECT_EQ(pictures[2].attributes[16 * 80 + 40], 0x4E);
    EXPECT_EQ(session.extendedTimePercent, 150);
    // Beside the history file, spelt as it is on the disk (the list names it in capitals).
    EXPECT_EQ(Bytes("Usr10001.OPT"), "extended time 150\r\n");

    // The next run of the program: the user's choice read back and shown from the start.
    RunAgainToTheSetUp();
    EXPECT_EQ(session.extendedTimePercent, 150);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rows[16].substr(18, 43), " Extended Time:  1.5 x The Seconds Allowed ");
}

// F2 on the notice before the set-up only goes on; on the set-up it steps the time.
TEST_F(DrillSetUp, F2OnTheNoticeOnlyGoesOn) {
    PreviousUser();
    Type({FunctionKey(2), kPictureKey});
    // F2 has already answered the notice, so no x is queued in this test; the four Enters go
    // straight to the selectors and the last screen.
    Select({}, {}, {});
    Run();
    EXPECT_EQ(session.extendedTimePercent, 100);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rows[16].substr(18, 43), std::string(43, '\xC4')) << "the set-up, standard time";
}

// The last screen, which waits for Enter after the choices, takes the set-up's
// keys too: F2 there steps the extended time its line shows.
TEST_F(DrillSetUp, TheLastScreenTakesTheSetUpKeys) {
    PreviousUser();
    Type({Typed('x')});
    Type({kEnterKey});
    Type({kEnterKey});
    // The first Enter ends the choices selector, F2 and the picture then reach the last screen,
    // and the final Enter leaves it.
    Type({kEnterKey, FunctionKey(2), kPictureKey, kEnterKey});
    Run();
    EXPECT_EQ(session.extendedTimePercent, 150);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rows[16].substr(18, 43), " Extended Time:  1.5 x The Seconds Allowed ");
    EXPECT_EQ(pictures[0].rows[24], std::string(80, '\xDB')) << "still the last screen";
    ExpectSettings(session.settings, 25, 10, 100, "the values chosen stay");
}

// F9 goes from off to each word, to each question, and to off again. Four presses therefore end on
// each word, and pictures 3 and 4 must equal pictures 0 and 1.
TEST_F(DrillSetUp, F9StepsTheSpeechShownOnlyWhenOnAndKeptForTheUser) {
    PreviousUser();
    Type({Typed('x'), Typed('x'), kPictureKey, FunctionKey(9), kPictureKey, FunctionKey(9), kPictureKey, FunctionKey(9),
          kPictureKey, FunctionKey(9), kPictureKey});
    Select({}, {}, {});
    Run();
    ASSERT_EQ(pictures.size(), 5u);
    const std::string pattern(45, '\xC4');
    const char* const steps[] = {" Speech:  Each Test Word Is Spoken           ",
                                 " Speech:  Each Question Is Read Aloud First  ", pattern.c_str()};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Picture 0 is taken before the first F9, so step i is compared with picture i + 1. The
        // third step is the bare pattern, as speech is off again.
        EXPECT_EQ(pictures[i + 1].rows[14].substr(18, 45), steps[i]);
    }
    EXPECT_TRUE(pictures[3] == pictures[0]) << "off: the screen as it was";
    EXPECT_TRUE(pictures[4] == pictures[1]);
    EXPECT_EQ(Bytes("Usr10001.OPT"), "speak each word on\r\n") << "the last step kept, and only its line";

    // The next run of the program: the choice read back and shown from the start.
    RunAgainToTheSetUp();
    EXPECT_TRUE(session.speakEachWord);
    // The two kinds of speech exclude each other in this cycle: with each word on, reading aloud
    // must be off after the options are read.
    EXPECT_FALSE(session.readAloud);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rows[14].substr(18, 45), steps[0]);
}

TEST_F(DrillSetUp, F8TurnsTheScreenReaderModeOnOrOffAndKeepsItForTheUser) {
    PreviousUser();
    Type({Typed('x'), FunctionKey(8)});
    Select({}, {}, {});
    Run();
    EXPECT_TRUE(ScreenReaderMode());
    EXPECT_EQ(Bytes("Usr10001.OPT"), "screen reader on\r\n");

    // The next runs: on from the start; then F8 turns it off, and the line goes.
    for (const bool press : {false, true}) {
        // The mode is not part of the session, so a new SessionState would not clear it. Turning
        // it off by hand shows that the run took it from the options file.
        SetScreenReaderMode(false);
        session = SessionState{};
        PreviousUser();
        Type(press ? std::vector<KeyEvent>{Typed('x'), FunctionKey(8)} : std::vector<KeyEvent>{Typed('x')});
        Select({}, {}, {});
        Run();
        // The pass without F8 must come first: it finds the mode on and leaves the file alone, and
        // the next pass needs that same line in order to turn the mode off.
        EXPECT_EQ(ScreenReaderMode(), !press);
    }
    EXPECT_EQ(Bytes("Usr10001.OPT"), "");
}

TEST_F(DrillSetUp, F6StepsThroughTheBankAndTheListsAndTheChoiceIsKeptForTheUser) {
    // The words as the list gives them, whatever dictionaries this machine has.
    setenv("TARVELIN_WORDNET", "no-such-folder", 1);
    setenv("TARVELIN_CMUDICT", "no-such-file", 1);
    // The program folder is the scratch folder, scores below it.
    std::filesystem::create_directory("scores");
    // F6 goes from the standard bank to Empty, then Mine, then the bank again. An unusable list is
    // reported and passed over, not a place where the steps stop.
    Put("lists/Empty.txt", "");
    const std::string mine = "wan\tpale\n\tno word\nlucid\tclear\n";
    Put("lists/Mine.txt", mine);
    ChangeFolder("scores");
    PreviousUser();
    // "@" shares F6's code but stays an ordinary key.
    Type({Typed('x'), Typed('x'), kPictureKey, Typed('@'), kPictureKey});
    // Each F6 brings up a report that has to be closed with Enter before the selector takes keys
    // again. The picture in between catches the report.
    Type({FunctionKey(6), kPictureKey, kEnterKey});  // Empty: cannot be used
    Type({FunctionKey(6), kPictureKey, kEnterKey});  // Mine: one line left out
    Type({kPictureKey});
    Select({}, {}, {});
    Run();
    ASSERT_EQ(pictures.size(), 5u);
    EXPECT_TRUE(pictures[1] == pictures[0]) << "\"@\" changes nothing";
    EXPECT_NE(pictures[2].rows[2].find("This list cannot be used: the file is empty."), std::string::npos);
    EXPECT_NE(pictures[3].rows[2].find("2 words taken; 1 line was left out:"), std::string::npos);
    EXPECT_NE(pictures[3].rows[5].find("Line 2: there is no word"), std::string::npos);
    EXPECT_EQ(pictures[4].rows[15].substr(27, 26), " Word List: Mine, 2 Words ");
    EXPECT_EQ(pictures[4].attributes[15 * 80 + 30], 0x4E);
    EXPECT_EQ(session.wordListName, "Mine");
    ASSERT_EQ(session.wordListEntries.size(), 2u);
    EXPECT_EQ(session.wordListEntries[1].headword, "LUCID");
    EXPECT_EQ(Bytes("Usr10001.OPT"), "word list Mine\r\n");
    EXPECT_EQ(Bytes("../lists/Mine.txt"), mine);
    EXPECT_NE(Bytes("../lists/Mine.log").find("line 2: there is no word"), std::string::npos);

    // The next run: the list read again and named from the start; F2 keeps it.
    const ScreenPicture withoutList = pictures[0];
    session = SessionState{};
    pictures.clear();
    PreviousUser();
    // F2 saves the options while Mine is chosen, then F6 goes on from Mine to the standard bank.
    // The list's line must leave the file and the extended time must stay.
    Type({Typed('x'), kPictureKey, FunctionKey(2), FunctionKey(6), kPictureKey});
    Select({}, {}, {});
    Run();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].rows[15].substr(27, 26), " Word List: Mine, 2 Words ");
    EXPECT_EQ(Bytes("Usr10001.OPT"), "extended time 150\r\n") << "F6 after Mine: the standard bank, no line";
    EXPECT_TRUE(session.wordListName.empty());
    EXPECT_TRUE(session.wordListEntries.empty());
    EXPECT_EQ(pictures[1].rows[15], withoutList.rows[15]) << "the row's pattern back";
    unsetenv("TARVELIN_WORDNET");
    unsetenv("TARVELIN_CMUDICT");
}

TEST_F(DrillSetUp, AnotherUserOrAFileNotOursMeansStandardTime) {
    // An empty file, a percentage that is not one of the steps, and a line with an unknown
    // beginning: each must be ignored and give 100.
    for (const char* options : {"", "extended time 175\r\n", "time 200\r\n"}) {
        SCOPED_TRACE(options);
        Put("USR10001.OPT", options);
        session = SessionState{};
        // A value that differs from the expected one, so the test fails if the set-up merely
        // leaves the session as it finds it.
        session.extendedTimePercent = 200;  // the user before
        PreviousUser();
        Type({Typed('x')});
        Select({}, {}, {});
        Run();
        EXPECT_EQ(session.extendedTimePercent, 100);
    }
}

TEST_F(DrillSetUp, F4ShowsTheWordsToReviewAndRAsksThemInTheNextDrill) {
    PreviousUser();
    Put("USR10001.RVW", "8\t1\t0\t03-21-2026 10:00\tWORD8 (wurd)\tsense 8\r\n");
    // Pictures 0 to 2 show the selector, the review list, and the selector again after Enter. The
    // second F4 is left with r, which asks for the review drill and puts the line seen in picture
    // 3 on the set-up.
    Type({Typed('x'), Typed('x'), kPictureKey, FunctionKey(4), kPictureKey, Key(13, 28), kPictureKey});
    Type({FunctionKey(4), Typed('r'), kPictureKey});
    Select({}, {}, {});
    Run();
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_NE(pictures[1].rows[3].find("WORD8 (wurd)"), std::string::npos);
    EXPECT_NE(pictures[1].rows[4].find("Recall today"), std::string::npos);
    EXPECT_TRUE(pictures[2] == pictures[0]) << "Enter: the set-up as it was";
    EXPECT_EQ(pictures[3].rows[17].substr(19, 42), " The Next Drill Asks Your Words To Review ");
    EXPECT_TRUE(session.reviewDrillNext);
    ExpectSettings(session.settings, 25, 10, 100, "the selectors untouched");
}

TEST_F(DrillSetUp, WordsDueTodayAreToldInTheFirstFreeRowOfTheAdditions) {
    PreviousUser();
    // Two words last seen a week ago, one seen today.
    Put("Usr10001.MEM",
        "3\tWORD3\t2.3\t5\t03-15-2026\t1\t0\tgood\t2\t9\r\n"
        "4\tWORD4\t0.2\t5\t03-15-2026\t1\t1\tagain\t9\t9\r\n"
        "5\tWORD5\t2.3\t5\t03-22-2026\t1\t0\tgood\t2\t9\r\n");
    // One F2 gives the extended time for picture 1, and two more pass through 2 x back to standard
    // for picture 2. The review drill is then asked for through F4 and r for picture 3.
    Type({Typed('x'), Typed('x'), kPictureKey, FunctionKey(2), kPictureKey, FunctionKey(2), FunctionKey(2), kPictureKey,
          FunctionKey(4), Typed('r'), kPictureKey});
    Select({}, {}, {});
    Run();
    ASSERT_EQ(pictures.size(), 4u);
    // Three words are stored but only two counted, since the one seen today is not due again.
    const std::string due = " 2 words are due today \xC4 F4 to see them ";
    const std::string pattern(due.size(), '\xC4');
    const std::string extended = " Extended Time:  1.5 x The Seconds Allowed ";
    const std::string review = " The Next Drill Asks Your Words To Review ";
    const struct {
        const char* what;
        std::string row17, row18;
    } steps[] = {
        {"standard time", due, pattern},
        {"extended time on row 17", extended, due},
        {"standard again", due, pattern},
        {"a review drill asked for", due, review},
    };
    // Each line centred on its row, a half column rounded to the even one.
    const auto centred = [](const std::string& row, const std::string& line) {
        const size_t margin = 80 - line.size();
        const size_t half = margin / 2;
        return row.substr(margin % 2 == 1 && half % 2 == 1 ? half + 1 : half, line.size());
    };
    // The extended time has row 17 and the review drill row 18. The due line takes whichever of
    // the two is free, so it moves down in step 1 and returns in step 2.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(steps[i].what);
        EXPECT_EQ(centred(pictures[i].rows[16], steps[i].row17), steps[i].row17);
        EXPECT_EQ(centred(pictures[i].rows[17], steps[i].row18), steps[i].row18);
    }
    EXPECT_EQ(pictures[0].attributes[16 * 80 + 40], 0x4E);
    EXPECT_EQ(pictures[0].attributes[17 * 80 + 40], 0x19) << "row 18 keeps its pattern";
}

TEST_F(DrillSetUp, PastScoresOnTheWordsSelectorRebuildTheScreenAndKeepTheValues) {
    PreviousUser();  // its one drill: 10 words, 3 choices
    // One step up makes the speed 120 and one step down makes the words 20. The capital D has
    // character code 68, the scan code of F10, and so opens the past scores from the words
    // selector.
    Type({Typed('x'), kUpKey, kEnterKey, kDownKey, Typed('D')});
    Type({kEnterKey, kEnterKey}, 1);  // the chart, then the statistics
    // After the picture, three Enters finish the run: one for the words selector, still the active
    // one, one for the choices and one for the last screen.
    Type({kPictureKey, kEnterKey, kEnterKey, kEnterKey});
    Run();
    ASSERT_EQ(pictures.size(), 1u);
    const ScreenPicture& rebuilt = pictures[0];
    EXPECT_EQ(rebuilt.rows[7].substr(24, 30), std::string("     Use the [\x18] [\x19] <Keys>   "));
    EXPECT_EQ(rebuilt.rows[8].substr(24, 30), "     Reading Speed       120  ");
    EXPECT_EQ(rebuilt.attributes[8 * 80 + 24], 0x0C);
    // The words line still has its Set wording and its arrow, so the rebuilt screen returns to the
    // selector that was left, with 20 kept.
    EXPECT_EQ(rebuilt.rows[9].substr(24, 30), " Set Number of Words      20 \x18");
    ExpectSettings(session.settings, 20, 10, 120, "after the past scores");
    // The request to redraw must be used up by the rebuilding, or it would still be set when the
    // next set-up begins.
    EXPECT_FALSE(session.setupRedrawPending);
    EXPECT_EQ(session.userName, "ANN");
}

// The history read for the chart holds 10 words; the 20 chosen must survive it.
TEST_F(DrillSetUp, PastScoresOnTheChoicesSelectorKeepTheWordsChosen) {
    PreviousUser();
    // Here the second Enter has already accepted 20 words, and the past scores are opened from the
    // choices selector. Only two Enters are then needed after the picture.
    Type({Typed('x'), kEnterKey, kDownKey, kEnterKey, Typed('D')});
    Type({kEnterKey, kEnterKey}, 1);
    Type({kPictureKey, kEnterKey, kEnterKey});
    Run();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rows[8].substr(24, 30), "     Reading Speed       100  ");
    EXPECT_EQ(pictures[0].rows[9].substr(24, 30), "     Number Of Words      20  ");
    ExpectSettings(session.settings, 20, 10, 100, "after the past scores");
}

TEST_F(DrillSetUp, AHistoryFileThatCannotBeMadeIsToldOnTheScreen) {
    // A folder bearing the history file's name makes it impossible to create a plain file there,
    // without any need to change permissions.
    std::filesystem::create_directories("USR10002.PTS");  // in the way of the file
    session.userName = "BOB";
    session.historyFileName = "USR10002.PTS";
    // The picture comes before any answer, because the message stands on the first screen. The x
    // then goes on to a set-up that works as usual.
    Type({kPictureKey, Typed('x')});
    Select({}, {}, {});
    Run();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NE(pictures[0].rows[13].find("cannot be stored in USR10002.PTS"), std::string::npos) << pictures[0].rows[13];
    EXPECT_NE(pictures[0].rows[14].find(" It is not a plain file (a link, a folder or a device). "), std::string::npos)
        << pictures[0].rows[14];
    EXPECT_NE(pictures[0].rows[15].find("You may still drill"), std::string::npos) << pictures[0].rows[15];
    ExpectSettings(session.settings, 25, 10, 100, "settings still made");
}

// The function keys of the name field: each empties the entry; help, the guide
// and the history list come back to the field as it was, blanked.
class NewUserNameKeys : public DrillSetUp {
protected:
    NewUserNameKeys() {
        // A script whose interpreter is /bin/true: when started it exits at once with success. It
        // needs the execute bit set on the next line.
        Put("fla.exe", "#!/bin/true\n");
        chmod("fla.exe", 0755);
    }
};

TEST_F(NewUserNameKeys, FunctionKeysEmptyTheEntryAndTheFieldGoesOn) {
    struct Case {
        const char* what;
        KeyEvent key;
        std::vector<KeyEvent> leave;  // what ends the screen the key shows
    };
    const Case cases[] = {
        {"F3: help until q", FunctionKey(3), {Typed('q')}},
        {"Shift+F3: the guide", kShiftF3Key, {}},
        {"F5: the history files until Enter", FunctionKey(5), {kEnterKey}},
        {"F10: nothing but the entry emptied", FunctionKey(10), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session = SessionState{};
        pictures.clear();
        // The letters are typed before the function key and cd after it. A name of cd, not abcd,
        // shows that the key emptied the entry.
        Type(TypedText("ab") + std::vector<KeyEvent>{kPictureKey, c.key});
        // The keys that leave the shown screen come first, then the second picture, taken while
        // the field is empty. An empty list means that the field returns without a key.
        Type(c.leave + std::vector<KeyEvent>{kPictureKey} + TypedText("cd") + std::vector<KeyEvent>{kEnterKey}, 1);
        Type({Typed('x')});
        Select({}, {}, {});
        Run();
        EXPECT_EQ(session.userName, "cd");
        ASSERT_EQ(pictures.size(), 2u);
        // The screen as it was, the typed letters blanked in white on black.
        ScreenPicture expected = pictures[0];
        EXPECT_EQ(expected.rows[17].substr(48, 2), "ab");
        expected.rows[17].replace(48, 2, "  ");
        // The attributes must be changed along with the letters, since blanking resets the colour
        // of both cells from the light red of typed letters.
        expected.attributes[17 * 80 + 48] = expected.attributes[17 * 80 + 49] = 0x0F;
        EXPECT_TRUE(pictures[1] == expected);
        // The comparison above covers the whole screen but gives one verdict; going row by row
        // names the row that differs, counted from 1.
        for (int row = 0; row < 25; ++row) EXPECT_EQ(pictures[1].rows[row], expected.rows[row]) << "row " << row + 1;
        // The display must be back on page 0 once the shown screen is left.
        EXPECT_EQ(machine.block->display.visiblePage, 0);
    }
}

TEST_F(NewUserNameKeys, F7EndsTheProgramFromTheField) {
    // No Enter is sent, so the name is still being typed when F7 ends the program. A history file
    // may be chosen only after a name is accepted.
    Type(TypedText("ab") + std::vector<KeyEvent>{FunctionKey(7)});
    EXPECT_THROW(Run(), EndOfSession);
    EXPECT_EQ(session.historyFileName, "") << "no file made for a name never entered";
}

}  // namespace
}  // namespace tarvelin
