// SPDX-License-Identifier: GPL-3.0-or-later
// A drill whose history line cannot be stored: told on the result screens with
// what failed and why, stored exactly once when tried again, kept otherwise and
// stored before the next drill's own line; the result screens count it all along.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "results/history_reading.h"
#include "results/results.h"
#include "tests/results/results_fixture.h"

namespace tarvelin {
namespace {

inline const KeyEvent kRetryKey = Key('r', 19);
// F11 frees the way while the notice waits: the folder standing at the file's name goes.
inline const KeyEvent kFreeKey = Key(0, 87);
constexpr int kFreeTrapSlot = 24;

const std::string kAnnLine = "\"ANN LEE\",\"03-22-26\",\"09:00\",20,4,150,120,96\r\n";

class UnstoredDrills : public ResultsConsole {
protected:
    UnstoredDrills() {
        progress.score = 96;
        DefineTrapKey(kFreeTrapSlot, 0, 87);
        OnKeyTrap(kFreeTrapSlot, [] { std::filesystem::remove_all(kHistoryFile); });
        SetKeyTrap(kFreeTrapSlot, TrapState::On);
    }
    // The file's name taken by a folder: every append fails with "path/file access error".
    static void BlockTheFile() { std::filesystem::create_directories(std::string(kHistoryFile) + "/inside"); }

    // The drill result (with a perfect score below 250 it waits for no key of its
    // own) and the final score, which waits for Enter.
    void Finish(std::vector<KeyEvent> keys) {
        keys.push_back(kEnterKey);
        PressLater(keys);
        ShowDrillResult(session, progress);
        ShowFinalScore(session, progress);
    }
    // Row `row` of the box (columns 7 to 74) begins with `text`.
    static void ExpectBoxRow(const ScreenPicture& picture, int row, const std::string& text) {
        EXPECT_EQ(picture.rows[static_cast<size_t>(row - 1)].substr(6, text.size()), text) << "row " << row;
    }
    ScreenPictures shots{machine};
};

TEST_F(UnstoredDrills, ToldWithTheFileAndTheReasonAndKeptWhenTheUserGoesOn) {
    BlockTheFile();
    Finish({kPictureKey, kEnterKey, kPictureKey});
    ASSERT_EQ(shots.pictures.size(), 2u);
    const ScreenPicture& told = shots.pictures[0];
    ExpectBoxRow(told, 17, " Your drill of 03-22-26 09:00 could not be stored in Usr12345.PTS. ");
    ExpectBoxRow(told, 18, " It is not a plain file (a link, a folder or a device).  ");
    ExpectBoxRow(told, 20, " Once it is put right, press <R> to try again, or <Enter> to go on. ");
    EXPECT_EQ(told.attributes[16 * 80 + 6], 0x4E) << "yellow on red";
    const ScreenPicture& kept = shots.pictures[1];  // on the final score's screen
    EXPECT_NE(kept.rows[7].find("Final Score on this Drill was"), std::string::npos);
    ExpectBoxRow(kept, 20, " It is kept for now and tried again after your next drill ");
    ExpectBoxRow(kept, 21, " and when you leave Tarvelin. ");
    ExpectBoxRow(kept, 17, " Your drill of 03-22-26 09:00 could not be stored");

    ASSERT_EQ(session.unstoredDrills.size(), 1u);
    const UnstoredDrill& drill = session.unstoredDrills[0];
    EXPECT_EQ(drill.historyFileName, kHistoryFile);
    EXPECT_EQ(drill.userName, "ANN LEE");
    EXPECT_EQ(drill.dateText + " " + drill.timeText, "03-22-26 09:00");
    EXPECT_EQ(drill.settings.words, 20);
    EXPECT_EQ(drill.perfectScore, 120);
    EXPECT_EQ(drill.score, 96);
    EXPECT_EQ(session.scoreRatio, 80) << "the result goes on from the drill just finished";
}

TEST_F(UnstoredDrills, TryingAgainStoresTheLineExactlyOnce) {
    BlockTheFile();
    // R while the way is still blocked is told again; freed, R stores it.
    Finish({kRetryKey, kPictureKey, kFreeKey, kRetryKey, kPictureKey});
    ASSERT_EQ(shots.pictures.size(), 2u);
    ExpectBoxRow(shots.pictures[0], 18, " It is not a plain file ");
    ExpectBoxRow(shots.pictures[1], 17, " Your drill is stored now.  ");
    EXPECT_EQ(Bytes(kHistoryFile), kAnnLine);
    EXPECT_TRUE(session.unstoredDrills.empty());
}

TEST_F(UnstoredDrills, AKeptDrillIsStoredFirstAfterTheNextDrill) {
    const std::string earlier = "\"ANN LEE\",\"03-21-26\",\"18:30\",20,4,150,120,60\r\n";
    Put(kHistoryFile, earlier);
    session.unstoredDrills.push_back(UnstoredDrill{kHistoryFile, "ANN LEE", "03-21-26", "19:45", {5, 3, 100}, 45, 30});
    Finish({kPictureKey});
    EXPECT_EQ(Bytes(kHistoryFile), earlier + "\"ANN LEE\",\"03-21-26\",\"19:45\",5,3,100,45,30\r\n" + kAnnLine);
    EXPECT_TRUE(session.unstoredDrills.empty());
    ASSERT_EQ(shots.pictures.size(), 1u) << "stored without a word: nothing waited";
    ExpectBoxRow(shots.pictures[0], 17, std::string(68, ' '));
}

TEST_F(UnstoredDrills, TheResultScreensCountKeptDrillsAfterTheFilesOwn) {
    struct Case {
        const char* what;
        std::string fileText;  // empty: no file at all
        int records;
    };
    const Case cases[] = {
        {"after two stored ones", ScoreLines({100, 200}), 3},
        {"with no file", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(kHistoryFile);
        if (!c.fileText.empty()) Put(kHistoryFile, c.fileText);
        session.unstoredDrills = {UnstoredDrill{kHistoryFile, "ANN LEE", "03-22-26", "09:00", {5, 3, 100}, 45, 30},
                                  UnstoredDrill{"Usr99999.PTS", "BO", "03-22-26", "08:00", {1, 2, 20}, 2, 2}};
        std::vector<double> scores;
        const HistoryReading reading = ReadCheckedHistoryRecords(
            session, kHistoryFile, [&](const HistoryRecord& record) { scores.push_back(record.score); });
        EXPECT_EQ(reading.state, HistoryState::Whole);
        ASSERT_EQ(static_cast<int>(scores.size()), c.records);
        EXPECT_EQ(scores.back(), 30) << "the kept drill comes last";
        EXPECT_EQ(session.settings.words, 5) << "and leaves its values in the session";
    }
}

// The file kept for the next start: written when the last try fails, and at
// that start each of its lines stored once, even one that an earlier start
// stored before it was cut off; then removed.
TEST_F(UnstoredDrills, DrillsKeptForTheNextStartAreStoredOnce) {
    const std::string kept = std::string(kHistoryFile) + ".unstored";
    const std::string second = "\"ANN LEE\",\"03-23-26\",\"10:30\",20,4,150,120,90\r\n";
    const std::string third = "\"ANN LEE\",\"03-23-26\",\"11:00\",20,4,150,120,80\r\n";
    struct Case {
        const char* what;
        std::string history;  // before the start
        std::string keptLines;
        std::string stored;  // after it
    };
    const Case cases[] = {
        {"none stored yet", kAnnLine, second + third, kAnnLine + second + third},
        {"the first stored by a start cut off", kAnnLine + second, second + third, kAnnLine + second + third},
        {"all stored already", kAnnLine + second + third, second + third, kAnnLine + second + third},
        {"the same drill twice", kAnnLine, second + second, kAnnLine + second + second},
        {"the same drill twice, one stored", kAnnLine + second, second + second, kAnnLine + second + second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(kHistoryFile, c.history);
        Put(kept, c.keptLines);
        session = SessionState{};
        session.historyFileName = kHistoryFile;
        StoreDrillsKeptFromLastTime(session);
        EXPECT_EQ(Bytes(kHistoryFile), c.stored);
        EXPECT_FALSE(std::filesystem::exists(kept));
        EXPECT_TRUE(session.unstoredDrills.empty());
    }

    // Still not storable: kept in the session, and the file stays for next time.
    Put(kept, second);
    std::filesystem::remove(kHistoryFile);
    BlockTheFile();
    session = SessionState{};
    session.historyFileName = kHistoryFile;
    StoreDrillsKeptFromLastTime(session);
    ASSERT_EQ(session.unstoredDrills.size(), 1u);
    EXPECT_EQ(session.unstoredDrills[0].timeText, "10:30");
    EXPECT_EQ(Bytes(kept), second);
    KeepUnstoredDrillsForNextStart(session);
    EXPECT_EQ(Bytes(kept), second) << "a line kept already is not added twice";
}

TEST_F(UnstoredDrills, EveryCauseHasItsPlainWords) {
    struct Case {
        int error;
        const char* words;
    };
    const Case cases[] = {
        {61, "The disk is full."},
        {70, "There is no permission to write the file or its folder."},
        {75, "It is not a plain file (a link, a folder or a device)."},
        {76, "Its folder is not there any more."},
        {57, "The disk could not be written."},
        {5, "It failed with error 5."},
    };
    for (const Case& c : cases) EXPECT_EQ(StoringFailureReason(c.error), c.words);
}

}  // namespace
}  // namespace tarvelin
