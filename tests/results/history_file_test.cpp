// SPDX-License-Identifier: GPL-3.0-or-later
// The history file: the name a new user's file gets, the line of a drill byte
// for byte, the records read back with what they leave in the session, and
// damaged files that are read without harm.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "results/results.h"
#include "tests/console/scratch_folder.h"

namespace tarvelin {
namespace {

// Adds two helpers to the scratch-folder machine: one fixes the clock, so that written dates and
// times are known beforehand, the other gathers records in a vector, so that they can be checked
// after the read.
class HistoryFile : public ScratchFolderConsole {
protected:
    // The machine's clock at this local date and time.
    void SetClock(int daysSince1970, int hour, int minute) {
        machine.block->clock.epochDayOffset = daysSince1970;
        // 09:05 becomes 32,700 seconds, or 32,700,000,000 microseconds. That does not fit in 32
        // bits, so the LL on the factors keeps the sum in 64 bits.
        machine.block->clock.epochWallMicros = (hour * 3600LL + minute * 60LL) * 1000000;
    }

    // whole receives the reader's return value: true for a file without damage, false when a line
    // is damaged or the file is missing. The session is the caller's own, as reading changes it
    // too.
    std::vector<HistoryRecord> ReadAll(SessionState& session, const std::string& name, bool& whole) {
        std::vector<HistoryRecord> records;
        whole = ReadHistoryRecords(session, name, [&](const HistoryRecord& r) { records.push_back(r); });
        return records;
    }
};

// Days since 1 January 1970: 56 years of 365 days and 14 leap days reach 1 January 2026 at 20454,
// and 65 more days reach 7 March.
constexpr int kMarch7Of2026 = 20519;

TEST_F(HistoryFile, AppendedLinesFollowTheFormatByteForByte) {
    struct Case {
        const char* user;
        int16_t words, choices, speed;
        int32_t perfect;
        int16_t score;
        const char* line;
    };
    const Case cases[] = {
        {"ANN LEE", 20, 4, 150, 120, 96, "\"ANN LEE\",\"03-07-26\",\"09:05\",20,4,150,120,96\r\n"},
        {"NO_NAME", 100, 10, 500, 5000, 0, "\"NO_NAME\",\"03-07-26\",\"09:05\",100,10,500,5000,0\r\n"},
        {"Bo 2", 1, 2, 20, 2, -3, "\"Bo 2\",\"03-07-26\",\"09:05\",1,2,20,2,-3\r\n"},
    };
    SetClock(kMarch7Of2026, 9, 5);
    // Grows by one line for each case, since the three drills go to the same file: the comparison
    // after each append also shows that the earlier lines are still there unchanged.
    std::string expected;
    for (const Case& c : cases) {
        // A new session for each case, so the date and time checked below cannot be left over from
        // the case before.
        SessionState session;
        session.userName = c.user;
        session.historyFileName = "Usr12345.PTS";
        session.settings = {c.words, c.choices, c.speed};
        session.perfectScore = c.perfect;
        DrillProgress progress;
        progress.score = c.score;
        AppendHistoryLine(FinishedDrill(session, progress));
        expected += c.line;
        EXPECT_EQ(Bytes("Usr12345.PTS"), expected) << c.user;
        EXPECT_EQ(session.dateText, "03-07-26");
        EXPECT_EQ(session.timeText, "09:05");
    }
}

TEST_F(HistoryFile, CreatingMakesAnEmptyFileAndLeavesAnExistingOneAlone) {
    CreateHistoryFile("Usr20000.PTS");
    EXPECT_TRUE(Exists("Usr20000.PTS"));
    EXPECT_EQ(Bytes("Usr20000.PTS"), "");
    // The file is stored in capitals and then created in mixed case: both spellings must mean the
    // same file, and its one line must survive.
    Put("USR20001.PTS", "\"ANN\",\"03-07-26\",\"09:05\",1,2,20,2,2\r\n");
    CreateHistoryFile("Usr20001.PTS");
    EXPECT_EQ(Bytes("USR20001.PTS"), "\"ANN\",\"03-07-26\",\"09:05\",1,2,20,2,2\r\n");
}

TEST_F(HistoryFile, ThreeRecordsReadBackLeaveTheLastInTheSession) {
    Put("Usr10001.PTS",
        "\"ANN LEE\",\"03-01-26\",\"08:00\",10,3,100,30,20\r\n"
        "\"ANN LEE\",\"03-02-26\",\"09:15\",20,4,140,112,80\r\n"
        "\"ANN LEE\",\"03-03-26\",\"23:59\",25,10,180,450,-6\r\n");
    SessionState session;
    // A speed that none of the three records holds, so that one copied from the file would show up
    // in the last check.
    session.settings.readingSpeedWpm = 260;
    bool whole = false;
    std::vector<HistoryRecord> records = ReadAll(session, "usr10001.pts", whole);
    EXPECT_TRUE(whole);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].userName, "ANN LEE");
    EXPECT_EQ(records[1].date, "03-02-26");
    EXPECT_EQ(records[1].time, "09:15");
    EXPECT_EQ(records[1].words, 20);
    EXPECT_EQ(records[1].choices, 4);
    EXPECT_EQ(records[1].readingSpeedWpm, 140);
    EXPECT_EQ(records[1].perfectScore, 112);
    EXPECT_EQ(records[1].score, 80);
    EXPECT_EQ(records[2].score, -6);
    EXPECT_EQ(session.userName, "ANN LEE");
    EXPECT_EQ(session.dateText, "03-03-26");
    EXPECT_EQ(session.timeText, "23:59");
    EXPECT_EQ(session.settings.words, 25);
    EXPECT_EQ(session.settings.choices, 10);
    EXPECT_EQ(session.perfectScore, 450);
    EXPECT_EQ(session.settings.readingSpeedWpm, 260);  // never taken from the file
}

TEST_F(HistoryFile, AnEmptyFileHasNoRecordsAndAMissingOneFails) {
    Put("Usr10002.PTS", "");
    SessionState session;
    session.userName = "KEPT";
    bool whole = false;
    EXPECT_TRUE(ReadAll(session, "Usr10002.PTS", whole).empty());
    EXPECT_TRUE(whole);
    // whole is still true from the empty file, so the false expected next has to come from this
    // read.
    EXPECT_TRUE(ReadAll(session, "Usr10003.PTS", whole).empty());
    EXPECT_FALSE(whole);
    EXPECT_EQ(session.userName, "KEPT");
}

// Every line that can be read counts, before and after a damaged one; the
// damaged lines are named by number, and the file is never changed.
TEST_F(HistoryFile, DamagedLinesArePassedOverAndTheRestRead) {
    const std::string good = "\"ANN\",\"03-01-26\",\"08:00\",10,3,100,30,20\r\n";
    // Its date, 03-09-26, is on none of the other lines, so finding it in the last record proves
    // that reading went on past the damage.
    const std::string last = "\"ANN\",\"03-09-26\",\"10:30\",5,2,200,20,11\r\n";
    static constexpr const char* kLongName = "a name of 1,000 characters";
    struct Case {
        const char* what;
        std::string bytes;
        size_t records;
        std::vector<int> damaged;
    };
    // Texts with NUL bytes are given a length, such as 42 or 13, because a string built from a
    // plain literal would end at the first NUL. The binary garbage holds a line end of its own:
    // its tail after that runs into the good line, so both lines count as damaged and no record is
    // left.
    const Case cases[] = {
        {"a line cut short at the end", good + "\"ANN\",\"03-02-26\",\"09:1", 1, {2}},
        {"a line cut short before another", "\"ANN\",\"03-02-26\",\"09:15\",20\r\n" + last, 1, {1}},
        {"a word where a number belongs",
         good + "\"ANN\",\"03-02-26\",\"09:15\",twenty,4,140,112,80\r\n" + last,
         2,
         {2}},
        {"a number out of range", good + "\"ANN\",\"03-02-26\",\"09:15\",99999,4,140,112,80\r\n" + last, 2, {2}},
        {"a field too many", good + "\"ANN\",\"03-02-26\",\"09:15\",20,4,140,112,80,7\r\n" + last, 2, {2}},
        {"NUL bytes in a field",
         good + std::string("\"ANN\",\"03-02-26\",\"\0\0\0\0\0\",20,4,140,112,80\r\n", 42) + last,
         2,
         {2}},
        {"a block of NUL bytes ended by the next drill", good + std::string(4096, '\0') + "\r\n" + last, 2, {2}},
        {"binary garbage", std::string("\x01\xff\x00\x7f,\x80\x9a\r\n\x1b[2J", 13) + last, 0, {1, 2}},
        {"lines ended by CR, LF and CR LF",
         "\"ANN\",\"03-01-26\",\"08:00\",10,3,100,30,20\r\"ANN\",\"03-01-26\",\"08:00\",10,3,100,30,20\n" + last,
         3,
         {}},
        {"an empty line", good + "\r\n" + last, 2, {}},
        {kLongName, "\"" + std::string(1000, 'N') + "\",\"03-02-26\",\"09:15\",20,4,140,112,80\r\n" + last, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("Usr10004.PTS", c.bytes);
        SessionState session;
        std::vector<HistoryRecord> records;
        std::vector<int> damaged;
        bool opened = false;
        // opened tells a damaged file from a missing one, as the return value is false for both.
        // damaged receives line numbers counted from 1.
        const bool whole = ReadHistoryRecords(
            session, "Usr10004.PTS", [&](const HistoryRecord& r) { records.push_back(r); }, &opened, &damaged);
        EXPECT_TRUE(opened);
        EXPECT_EQ(records.size(), c.records);
        EXPECT_EQ(damaged, c.damaged);
        EXPECT_EQ(whole, c.damaged.empty());
        EXPECT_EQ(Bytes("Usr10004.PTS"), c.bytes);
        // Applies to texts that end in the good last line and gave a record. The length is
        // compared first, because the subtraction would wrap round for a shorter text and substr
        // would throw.
        if (c.records > 0 && c.bytes.size() >= last.size() && c.bytes.substr(c.bytes.size() - last.size()) == last) {
            EXPECT_EQ(records.back().date, "03-09-26") << "the line after the damage";
            EXPECT_EQ(session.dateText, "03-09-26");
        }
        if (!records.empty()) {
            // This compares pointers, and holds because the case was built from the same constant.
            // A name of 1,000 characters is cut to 255 in the record, without its line counting as
            // damaged.
            EXPECT_EQ(records.front().userName, c.what == kLongName ? std::string(255, 'N') : "ANN");
        }
    }
}

TEST_F(HistoryFile, ANewNameIsFreeEvenWhenTheDrawnNumbersAreTaken) {
    const std::regex shape("Usr[0-9]{5}\\.PTS");
    const std::string first = ChooseNewHistoryFileName();
    ASSERT_TRUE(std::regex_match(first, shape)) << first;
    const int drawn = std::stoi(first.substr(3, 5));
    EXPECT_GE(drawn, 10000);
    EXPECT_LE(drawn, 29999);
    // Draws within one tick give the same number; each name taken, in lower
    // case, must give way to a free one.
    std::vector<std::string> made;
    for (int i = 0; i < 5; ++i) {
        std::string name = ChooseNewHistoryFileName();
        ASSERT_TRUE(std::regex_match(name, shape)) << name;
        for (const std::string& earlier : made) EXPECT_NE(name, earlier);
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The file goes in under the lower-case name, so the next choice can avoid it only if the
        // test for a taken name ignores case.
        Put(lower, "");
        made.push_back(name);
    }
}

TEST_F(HistoryFile, TheTopOfTheDrawnRangeGivesWayToTheBottom) {
    for (int number = 10000; number <= 29999; ++number) {
        // Leaves one gap among the 20,000 numbers that can be drawn. A draw above 10007 has to
        // give way to this lower number, although 30000 is free as well.
        if (number != 10007) Put("Usr" + std::to_string(number) + ".PTS", "");
    }
    EXPECT_EQ(ChooseNewHistoryFileName(), "Usr10007.PTS");
    Put("Usr10007.PTS", "");
    // With the drawn range full, the choice falls outside it, to 00000, written with its zeros to
    // keep five digits.
    EXPECT_EQ(ChooseNewHistoryFileName(), "Usr00000.PTS");
}

TEST_F(HistoryFile, TheListingScreenUsesPageTwoAndLeavesPageZeroAlone) {
    SetColour(15, 1);
    Locate(10, 5);
    PrintText("the caller's screen");
    // F12 takes a look at page 2 while the screen waits; Enter ends it.
    const int64_t now = machine.link->NowMicros();
    // Two keys on the simulated clock: F12 one second from now and Enter one second after that.
    machine.link->Script({{now + 1000000, Key(0, 88)}, {now + 2000000, kEnterKey}});
    std::vector<std::string> shown;
    DefineTrapKey(20, 0, 88);
    // Runs in the middle of the wait and copies the 25 rows of page 2, because page 0 is showing
    // again by the time the listing returns.
    OnKeyTrap(20, [&] {
        for (int row = 1; row <= 25; ++row) shown.push_back(RowText(row, 2));
        EXPECT_EQ(machine.block->display.visiblePage, 2);
        EXPECT_EQ(CellAt(2, 1, 2).attribute, 0x4E);
        EXPECT_EQ(CellAt(4, 80, 2).attribute, 0x4E);
    });
    SetKeyTrap(20, TrapState::On);
    OnError([](int) { return ResumeNext(); });  // no screen utility here
    ShowHistoryFileListing();
    OnError(nullptr);
    // Exactly 25 rows means that the trap ran once. The indexes below count from 0, so shown[2] is
    // row 3, and substr(29, 29) starts at column 30.
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_EQ(shown[2].substr(29, 29), "***Tarvelin DOS User Files***");
    EXPECT_EQ(shown[1], std::string(80, ' '));
    EXPECT_EQ(shown[3], std::string(80, ' '));
    EXPECT_EQ(shown[24].substr(22, 35), "\x10 Press <Enter> To Continue . . . \x11");
    EXPECT_EQ(machine.block->display.activePage, 0);
    EXPECT_EQ(machine.block->display.visiblePage, 0);
    EXPECT_EQ(RowText(10).substr(4, 19), "the caller's screen");
    Locate(2, 1);  // the whole screen is the text window again
    Locate(24, 1);
}

}  // namespace
}  // namespace tarvelin
