// SPDX-License-Identifier: GPL-3.0-or-later
// The user list: the listing's reading rules, the scrolling window and its bar,
// the keys, the past-scores notice, and history files that are empty or damaged.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/users/users_fixture.h"
#include "users/listing_line.h"
#include "users/users.h"

namespace tarvelin {
namespace {

// Scripts key presses against ShowUserDirectory and checks the name it gives back, the history
// file it records in the session, and the text and colours left on the screen. The listing reader
// is tried first by itself, line by line; the other tests write files into the test's folder and
// let the list find them. Keys are scheduled before the call, because the call itself reads them
// and comes back when a choice is made or the session ends. In the table tests the cases share one
// session, one folder and one screen, so each case starts from what the one before left.
constexpr int kBarAttribute = 0x4F;     // bright white on red
constexpr int kNormalAttribute = 0x17;  // white on blue

// The name runs to the first blank, PTS must stand in columns 10 to 12, and a size of 0 refuses
// the line. A line that stops after the extension is still taken, with an empty date.
TEST(ListingLine, OnlyLinesOfNonEmptyHistoryFilesAreTaken) {
    struct Case {
        std::string line;
        bool taken;
        std::string fileName;
        std::string dateTime;
    };
    // Laid out as the directory command writes: name, extension, size, date and time.
    auto line = [](const char* name, const char* extension, const char* size, const char* dateTime) {
        char text[96];
        // The widths put the name in columns 1 to 8, the extension in 10 to 12, the size
        // right-aligned in 14 to 22 and the date from 28. With a 16-character date that is 43
        // characters, well inside the buffer.
        std::snprintf(text, sizeof text, "%-8s %-3s %9s     %s", name, extension, size, dateTime);
        return std::string(text);
    };
    // The ABCDEFGHI line fills the blank in column 9, so its name runs on through the extension to
    // ABCDEFGHIPTS and gets .PTS added. Its date is cut after 17 characters, which keeps the x and
    // drops the 7. Size 10 stands beside size 0 to show that a closing zero digit alone does not
    // make a file empty. ANNPTS fails because its PTS is in columns 4 to 6.
    const Case cases[] = {
        {line("ANN", "PTS", "57", "03-22-2026 09:05"), true, "ANN.PTS", "03-22-2026 09:05"},
        {"ANN      PTS", true, "ANN.PTS", ""},
        {line("USR12345", "PTS", "57", "03-22-2026 09:05"), true, "USR12345.PTS", "03-22-2026 09:05"},
        {"ABCDEFGHIPTS        57     03-22-2026 09:05x7", true, "ABCDEFGHIPTS.PTS", "03-22-2026 09:05x"},
        {line("BOB", "PTS", "0", "03-22-2026 09:05"), false, "", ""},
        {line("BOB", "PTS", "10", "03-22-2026 09:05"), true, "BOB.PTS", "03-22-2026 09:05"},
        {line("ANN", "TXT", "57", "03-22-2026 09:05"), false, "", ""},
        {"Directory of /home/ann/scores", false, "", ""},
        {"3 file(s)            171 bytes", false, "", ""},
        {"File not found", false, "", ""},
        {"ANNPTS", false, "", ""},
        {" U1#x.PTSPTS", false, "", ""},  // a quoted line's leading blank: no name
        {line("", "PTS", "57", "03-22-2026 09:05"), false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // A fresh entry for each line, so that nothing carries over from the line before. For a
        // refused line only the result is checked, not the entry.
        UserListEntry entry;
        EXPECT_EQ(ReadListingLine(c.line, entry), c.taken) << c.line;
        if (!c.taken) continue;
        EXPECT_EQ(entry.historyFileName, c.fileName) << c.line;
        EXPECT_EQ(entry.dateTime, c.dateTime) << c.line;
    }
}

class UserDirectory : public UsersConsole {
protected:
    // Runs the list with these keys; returns the chosen user name.
    std::string Run(const std::vector<KeyEvent>& keys) {
        PressLater(keys);
        std::string chosen;
        // The last argument is what the list calls when F7 ends the session. The F7 tests pass one
        // that throws instead, and so call the list directly.
        ShowUserDirectory(session, chosen, [] { EndProgram(); });
        return chosen;
    }
    std::string NameOnRow(int row) const {
        // Columns 17 to 47 hold the name, padded with blanks. On a blank row find_last_not_of
        // gives npos, and adding 1 wraps it to 0, so the result is an empty string.
        std::string text = RowText(row).substr(16, 31);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // The row of the selection bar; 0 when none is shown.
    int BarRow() const {
        // Row 12 lies just under the ten list rows and is searched too, so a bar that ran off the
        // window would be found. The first red row from the top wins.
        for (int row = 2; row <= 12; ++row) {
            if (CellAt(row, 20).attribute == kBarAttribute) return row;
        }
        return 0;
    }
    static std::string UserName(int number) { return "User " + std::to_string(number); }
    // Pads to two digits, so 1 gives Usr10001.PTS and 15 gives Usr10015.PTS. Up to 99 the names
    // keep one length and sort in number order, which lets the tests expect user 1 on the first
    // row.
    static std::string FileName(int number) {
        return "Usr100" + std::string(number < 10 ? "0" : "") + std::to_string(number) + ".PTS";
    }
    void AddUsers(int count) {
        for (int i = 1; i <= count; ++i) AddUser(FileName(i), UserName(i));
    }

    SessionState session;
};

TEST_F(UserDirectory, ThreeUsersStopAtBothEndsOfTheList) {
    struct Case {
        const char* keys;
        std::vector<KeyEvent> presses;
        int chosen;
    };
    // Presses past an end must not be saved up. Down x3 stops on user 3, so Up x2 reaches user 1;
    // had the third Down counted, it would reach user 2. In the x q 8 H case the first three keys
    // do nothing, then p, H and P go to 2, 1 and 2.
    const Case cases[] = {
        {"Enter", {kEnterKey}, 1},
        {"Down Down", {kDownKey, kDownKey, kEnterKey}, 3},
        {"Down x3", Times(3, kDownKey) + std::vector<KeyEvent>{kEnterKey}, 3},
        {"Down x3, Up x2", Times(3, kDownKey) + Times(2, kUpKey) + std::vector<KeyEvent>{kEnterKey}, 1},
        {"Down x3, Up x4", Times(3, kDownKey) + Times(4, kUpKey) + std::vector<KeyEvent>{kEnterKey}, 1},
        {"Down x3, Up x4, Down", Times(3, kDownKey) + Times(4, kUpKey) + std::vector<KeyEvent>{kDownKey, kEnterKey}, 2},
        {"p P h", {Typed('p'), Typed('P'), Typed('h'), kEnterKey}, 2},
        {"x q 8 H", {Typed('x'), Typed('q'), Typed('8'), Typed('p'), Typed('H'), Typed('P'), kEnterKey}, 2},
        // Alt+F9 and Alt+F1 have the codes of p and h.
        {"Alt+F9 x2, Alt+F1",
         {Key(0, 112, 0, kShiftAlt), Key(0, 112, 0, kShiftAlt), Key(0, 104, 0, kShiftAlt), kEnterKey},
         2},
    };
    AddUsers(3);
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.presses), UserName(c.chosen)) << c.keys;
        // The files are made as Usr but the session holds the name in capitals.
        EXPECT_EQ(session.historyFileName, "USR1000" + std::to_string(c.chosen) + ".PTS") << c.keys;
    }
}

TEST_F(UserDirectory, FifteenUsersScrollOneLineAKeyBothWays) {
    struct Case {
        const char* keys;
        std::vector<KeyEvent> presses;
        int firstShown;
        int barRow;
    };
    // The window moves only when the bar would leave it. After Down x14 user 15 is on row 11 and
    // user 6 on row 2. Up x9 brings the bar to user 6 without scrolling, and the tenth Up scrolls
    // to show user 5 on row 2.
    const Case cases[] = {
        {"none", {}, 1, 2},
        {"Down x9", Times(9, kDownKey), 1, 11},
        {"Down x10", Times(10, kDownKey), 2, 11},
        {"Down x14", Times(14, kDownKey), 6, 11},
        {"Down x20", Times(20, kDownKey), 6, 11},
        {"Down x14, Up x5", Times(14, kDownKey) + Times(5, kUpKey), 6, 6},
        {"Down x14, Up x9", Times(14, kDownKey) + Times(9, kUpKey), 6, 2},
        {"Down x14, Up x10", Times(14, kDownKey) + Times(10, kUpKey), 5, 2},
        {"Down x14, Up x13", Times(14, kDownKey) + Times(13, kUpKey), 2, 2},
        {"Down x14, Up x20", Times(14, kDownKey) + Times(20, kUpKey), 1, 2},
    };
    AddUsers(15);
    for (const Case& c : cases) {
        // n leaves the window as the keys made it.
        EXPECT_EQ(Run(c.presses + std::vector<KeyEvent>{Typed('n')}), "") << c.keys;
        EXPECT_EQ(session.historyFileName, "") << c.keys;
        for (int row = 2; row <= 11; ++row) {
            EXPECT_EQ(NameOnRow(row), UserName(c.firstShown + row - 2)) << c.keys << ", row " << row;
        }
        EXPECT_EQ(RowText(12), std::string(80, ' ')) << c.keys;
        EXPECT_EQ(BarRow(), c.barRow) << c.keys;
        // BarRow stops at the first red row, so with the bar on row 2 it would miss a second one
        // below. This looks at row 3 then, and at row 2 in the other cases.
        EXPECT_EQ(CellAt(c.barRow == 2 ? 3 : 2, 20).attribute, kNormalAttribute) << c.keys;
    }
}

TEST_F(UserDirectory, ListRowsAndTheBarFillTheWidthInTheirColours) {
    AddUsers(2);
    Run({Typed('N')});
    const std::string bar = RowText(2);
    EXPECT_EQ(bar.substr(0, 16), std::string(16, ' '));
    EXPECT_EQ(bar.substr(16, 31), UserName(1) + std::string(31 - UserName(1).size(), ' '));
    EXPECT_EQ(bar.substr(47, 16).size(), 16u);
    // No fixed date is expected: the row's own first two characters are used again, so only the
    // dash after them is tested.
    EXPECT_EQ(bar.substr(47, 3), bar.substr(47, 2) + "-");  // mm-dd-yyyy hh:mm
    // The row adds up to 80: 16 blanks, 31 for the name, 16 for date and time, and these 17
    // blanks.
    EXPECT_EQ(bar.substr(63), std::string(17, ' '));
    for (int column : {1, 40, 80}) EXPECT_EQ(CellAt(2, column).attribute, kBarAttribute);
    EXPECT_EQ(CellAt(3, 1).attribute, kNormalAttribute);
    EXPECT_EQ(RowText(1), "                User-name                        Date     Time                  ");
    EXPECT_EQ(RowText(13).substr(22, 35), " Listing Of Previous Users /Drills ");
}

TEST_F(UserDirectory, EnterShowsThePastScoresNoticeNamingTheUser) {
    AddUser("Usr10001.PTS", "ANN LEE");
    EXPECT_EQ(Run({kEnterKey}), "ANN LEE");
    EXPECT_EQ(session.historyFileName, "USR10001.PTS");
    // The last character of F1O is the letter O, as the screen has it; a zero here would not
    // match.
    const std::string notice = "Press <F1O> To View ANN LEE's Past Scores";
    EXPECT_EQ(RowText(17).substr(20, notice.size()), notice);
    EXPECT_EQ(RowText(18).substr(39, 2), "OR");
    EXPECT_EQ(RowText(20).substr(20, 39), "\x10 Press Any <Key> To Continue . . .   \x11");
    EXPECT_EQ(RowText(13).substr(22, 36), std::string(36, '\xB0'));
    for (int row = 2; row <= 12; ++row) EXPECT_EQ(RowText(row), std::string(80, ' ')) << row;
}

TEST_F(UserDirectory, WithNoUsersItReturnsForANewUserWithoutAKey) {
    Put("Usr10001.PTS", "");  // a user who never finished a drill
    Put("notes.txt", "\"NOT A USER\",1\r\n");
    // No key is scripted, so the call has to come back by itself.
    EXPECT_EQ(Run({}), "");
    EXPECT_EQ(session.historyFileName, "");
    EXPECT_EQ(RowText(13).substr(22, 35), " Listing Of Previous Users /Drills ");
}

// Half a tick for each line however long the list (past the 2,048 polls a
// flush once spent); Esc or Enter typed meanwhile has the rest read at once,
// while any other key is only flushed.
TEST_F(UserDirectory, EachListingLineIsPacedByHalfATickUntilEscOrEnter) {
    struct Case {
        int files;
        std::vector<KeyEvent> keys;  // typed 2 s into the reading
        bool paced;
    };
    // After 2 s about 36 ticks have passed, enough for some 70 lines, so with 300 files most of
    // the listing is still unread when the keys come. The x and the blank must leave the full 150
    // ticks or more standing.
    const Case cases[] = {
        {40, {}, true},   {300, {Key('x', 45), Key(' ', 57)}, true}, {300, {kEscKey}, false}, {300, {kEnterKey}, false},
        {2500, {}, true},
    };
    int made = 0;  // the files only grow from case to case
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.files) + " files, " + std::to_string(c.keys.size()) + " keys");
        // The files are empty: each adds a line to the listing but no user to the list.
        for (; made < c.files; ++made) Put("U" + std::to_string(10000 + made) + ".PTS", "");
        const int64_t before = machine.link->NowMicros();
        PressLater(c.keys, 2, 0.1);
        EXPECT_EQ(Run({}), "");  // all empty: no list, no key
        const double ticks = (machine.link->NowMicros() - before) / 1e6 * 18.2;
        if (c.paced) {
            // A tick for the box, half a tick for each line: the files, the heading and the totals.
            EXPECT_GE(ticks, 0.5 * c.files);
            EXPECT_LE(ticks, 1 + 0.5 * (c.files + 8));
        } else {
            EXPECT_NEAR(ticks, 2 * 18.2, 1.5) << "read at once from the key on";
        }
    }
}

TEST_F(UserDirectory, EmptyAndDamagedFilesDoNotStopTheList) {
    // The length is given because a string built from the literal alone would end at the zero byte
    // in third place. The 14 takes in the 13 bytes written and the literal's closing zero.
    const std::string garbage("\x01\xff\x00\x7f\x80\x9a\x1b[2J,\"x", 14);
    const std::string longName(1000, 'L');
    const std::string cutShort = "\"CUT SHORT\",\"03-0";
    Put("Usr10001.PTS", "\"ANN\",\"03-01-26\",\"08:00\",10,3,100,30,20\r\n");
    Put("Usr10002.PTS", "");
    Put("Usr10003.PTS", garbage);
    Put("Usr10004.PTS", "\"" + longName + "\",\"03-01-26\",\"08:00\",10,3,100,30,20\r\n");
    Put("Usr10005.PTS", cutShort);
    Put("Usr10006.PTS", "\"ZED\",\"03-01-26\",\"08:00\",ten,3,100,30,20\r\n");
    // The empty file gets no row, so two Downs from ANN pass the garbage and reach the long name,
    // which comes back cut to the 31 characters of its column.
    EXPECT_EQ(Run({kDownKey, kDownKey, kEnterKey}), longName.substr(0, 31));
    EXPECT_EQ(session.historyFileName, "USR10004.PTS");
    // A second run left with n, because Enter blanks the list rows and the names could not be read
    // afterwards.
    Run({Typed('n')});
    EXPECT_EQ(NameOnRow(2), "ANN");
    EXPECT_EQ(RowText(3).substr(16, 10), garbage.substr(0, 10));  // shown as its glyphs
    EXPECT_EQ(NameOnRow(4), longName.substr(0, 31));
    EXPECT_EQ(NameOnRow(5), "CUT SHORT");
    EXPECT_EQ(NameOnRow(6), "ZED");
    EXPECT_EQ(NameOnRow(7), "");
    // Listing damaged files must leave their bytes as they were.
    EXPECT_EQ(Bytes("Usr10003.PTS"), garbage);
    EXPECT_EQ(Bytes("Usr10005.PTS"), cutShort);
}

TEST_F(UserDirectory, ANamedPipeInTheListingsPlaceIsReplacedAndTheUsersListed) {
    AddUsers(2);
    // Opening a pipe for writing waits until something reads it, so a listing written straight
    // into this one could hang the program.
    mkfifo("FileList.Txt", 0644);
    EXPECT_EQ(Run({kDownKey, kEnterKey}), UserName(2));
    // symlink_status looks at the name itself, so a link to a regular file would not pass.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("FileList.Txt")));
}

// A folder where the listing goes: the list says it cannot be made instead of
// offering a new user, until the folder is gone and Enter tries again.
TEST_F(UserDirectory, AListingThatCannotBeMadeIsToldAndTriedAgain) {
    AddUsers(2);
    std::filesystem::create_directory("FileList.Txt");
    constexpr int kFolderGoneSlot = 24;
    DefineTrapKey(kFolderGoneSlot, 0, 87);  // F11: the user removes the folder
    // The folder is empty, which is what lets a plain remove delete it.
    OnKeyTrap(kFolderGoneSlot, [] { std::filesystem::remove("FileList.Txt"); });
    SetKeyTrap(kFolderGoneSlot, TrapState::On);
    // The n is ignored and the first picture taken; Enter tries again in vain and the second is
    // taken. F11 then removes the folder, the next Enter makes the listing, and the third picture
    // shows the list before Down and Enter choose user 2.
    EXPECT_EQ(
        Run({Typed('n'), kPictureKey, kEnterKey, kPictureKey, Key(0, 87), kEnterKey, kPictureKey, kDownKey, kEnterKey}),
        UserName(2));
    ASSERT_EQ(pictures.size(), 3u);
    for (const ScreenPicture& picture : {pictures[0], pictures[1]}) {
        EXPECT_EQ(picture.rows[4],
                  std::string(20, ' ') + "The List Of Previous Users Cannot Be Made" + std::string(19, ' '))
            << "n is no answer, and Enter alone tries again";
        EXPECT_NE(picture.rows[6].find("FileList.Txt in scores is not a file"), std::string::npos) << picture.rows[6];
        EXPECT_NE(picture.rows[8].find("<Enter> = Try Again"), std::string::npos);
        // The list's key hints belong on these rows and must be gone while its keys do not work.
        // The check on the third picture finds them again on row 20.
        for (int row = 16; row <= 21; ++row) EXPECT_EQ(picture.rows[row - 1], std::string(80, ' ')) << row;
        EXPECT_EQ(picture.attributes[3 * 80 + 2], 0x4F) << "bright white on red";
    }
    EXPECT_EQ(session.historyFileName, "USR10002.PTS");
    EXPECT_EQ(pictures[2].rows[19].substr(13, 43), "To enter a new User-name, press <n> or <N>.")
        << "the list's keys are back";
}

TEST_F(UserDirectory, F7EndsTheSessionWhereTheListingCannotBeMade) {
    AddUsers(1);
    std::filesystem::create_directory("FileList.Txt");
    struct SessionEnded {};
    // Enter comes first, so F7 is tried after a failed second attempt and not just on the first
    // showing of the message.
    PressLater({kEnterKey, FunctionKey(7)});
    std::string chosen = "before";
    // The exception type is local to this test, so catching it proves that the function passed in
    // was the one called.
    EXPECT_THROW(ShowUserDirectory(session, chosen, [] { throw SessionEnded{}; }), SessionEnded);
    EXPECT_EQ(RowText(5).find("Cannot Be Made") != std::string::npos, true) << RowText(5);
}

// A history file that is a link is neither read as history nor chosen: its
// user is listed with a mark, and choosing it tells why and keeps the list.
TEST_F(UserDirectory, ALinkedHistoryFileIsListedMarkedAndToldWhenChosen) {
    AddUser("Usr10001.PTS", "ANN LEE");
    // Its name does not end in .PTS, so BO can reach the list only through the link.
    AddUser("elsewhere.txt", "BO");
    std::filesystem::create_symlink("elsewhere.txt", "Usr10002.PTS");
    const std::string behind = Bytes("elsewhere.txt");
    // Enter on the link is refused and the bar stays there, so a single Up reaches ANN LEE.
    EXPECT_EQ(Run({kDownKey, kEnterKey, kPictureKey, kUpKey, kEnterKey}), "ANN LEE");
    ASSERT_EQ(shots.pictures.size(), 1u);
    const ScreenPicture& told = shots.pictures[0];
    // The mark takes the 16 columns of the date and time, after the 31 of the name.
    EXPECT_EQ(told.rows[2].substr(16, 47), "BO                             link: not used  ") << "listed, marked";
    EXPECT_NE(told.rows[14].find("Usr10002.PTS is a link: Tarvelin does not follow links in scores"), std::string::npos)
        << told.rows[14];
    EXPECT_EQ(session.historyFileName, "USR10001.PTS");
    // The file behind the link must come through unchanged.
    EXPECT_EQ(Bytes("elsewhere.txt"), behind);
    EXPECT_EQ(session.linkedUsers.count("BO"), 1u);
}

TEST_F(UserDirectory, F7OnTheListEndsTheSession) {
    AddUsers(3);
    struct SessionEnded {};
    PressLater({kDownKey, FunctionKey(7), kEnterKey});
    std::string chosen = "before";
    EXPECT_THROW(ShowUserDirectory(session, chosen, [] { throw SessionEnded{}; }), SessionEnded);
    EXPECT_EQ(chosen, "before") << "no user chosen";
}

TEST_F(UserDirectory, TheEscKeyIsOnAgainAfterwards) {
    AddUsers(1);
    // Turned off first, so that finding it on at the end can only be the list's doing.
    SetKeyTrap(kEscKeySlot, TrapState::Off);
    int escapes = 0;
    DefineTrapKey(kEscKeySlot, 0, 1);
    OnKeyTrap(kEscKeySlot, [&escapes] { ++escapes; });
    Run({kEscKey, kEnterKey});
    // The Esc typed on the list must neither run the handler nor be kept for when the trap is on
    // again; a kept one would also spoil the count of 1 below.
    EXPECT_EQ(escapes, 0);
    PressLater({kEscKey}, 1);
    // The key comes after 1 s, so the wait has to outlast it for the trap to run.
    SleepSeconds(2);
    EXPECT_EQ(escapes, 1);
}

}  // namespace
}  // namespace tarvelin
