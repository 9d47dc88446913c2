// SPDX-License-Identifier: GPL-3.0-or-later
// The words to review: the list through a run of drills, its file (read, damaged,
// not ours, written whole through a kill or a full disk) and its screen.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "results/user_files.h"
#include "results/words_to_review.h"
#include "tests/results/results_fixture.h"
#include "tests/wordbank/private_mount.h"
#include "wordbank/bank_files.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReviewFile = "Usr12345.RVW";
const KeyEvent kEscKey = Key(27, 1);
const KeyEvent kPageDownKey = Key(0, 81, kKeyExtended);
const KeyEvent kUpKey = Key(0, 72, kKeyExtended);
const KeyEvent kRKey = Key('r', 19);

AnsweredWord Answer(long record, bool missed) {
    return {record, "WORD" + std::to_string(record) + " (wurd)", "sense " + std::to_string(record), missed};
}

// The list as record, times missed and first-try rights, newest first.
struct Listed {
    long record;
    int timesMissed;
    int firstTryRights;
    bool operator==(const Listed&) const = default;
};
std::vector<Listed> Summary(const std::vector<ReviewWord>& words) {
    std::vector<Listed> summary;
    for (const ReviewWord& w : words) summary.push_back({w.record, w.timesMissed, w.firstTryRights});
    return summary;
}

void PrintTo(const Listed& l, std::ostream* out) {
    *out << "{" << l.record << ", " << l.timesMissed << ", " << l.firstTryRights << "}";
}

TEST(ReviewList, FollowsTheMissesAndTheFirstTryRightsOfLaterDrills) {
    struct Drill {
        const char* name;
        std::vector<AnsweredWord> answers;
        std::vector<Listed> after;
    };
    const Drill drills[] = {
        {"a time-out (1) and a wrong try (2) among rights: exactly those two, the last miss on top",
         {Answer(1, true), Answer(3, false), Answer(2, true), Answer(4, false)},
         {{2, 1, 0}, {1, 1, 0}}},
        {"word 1 right at once, word 2 missed again and back on top",
         {Answer(1, false), Answer(2, true)},
         {{2, 2, 0}, {1, 1, 1}}},
        {"word 1 right at once a second time: off the list", {Answer(1, false), Answer(5, false)}, {{2, 2, 0}}},
        {"missed, then right when it came back in the same drill: a miss",
         {Answer(6, true), Answer(2, false), Answer(6, false)},
         {{6, 1, 0}, {2, 2, 1}}},
        {"a miss clears the rights earned before it", {Answer(2, true), Answer(6, false)}, {{2, 3, 0}, {6, 1, 1}}},
        {"a drill of rights only changes nothing for words not on the list",
         {Answer(7, false), Answer(8, false)},
         {{2, 3, 0}, {6, 1, 1}}},
    };
    std::vector<ReviewWord> words;
    for (const Drill& drill : drills) {
        SCOPED_TRACE(drill.name);
        ApplyDrillAnswers(words, drill.answers, "03-22-2026 09:00");
        EXPECT_EQ(Summary(words), drill.after);
    }
    EXPECT_EQ(words[0].headword, "WORD2 (wurd)");
    EXPECT_EQ(words[0].meaningAsked, "sense 2");
    EXPECT_EQ(words[0].missedWhen, "03-22-2026 09:00");
}

TEST(ReviewList, FileReadsBackWhatWasWrittenAndLeavesOutWhatItCannotRead) {
    std::vector<ReviewWord> words = {
        {77, 2, 1, "03-22-2026 09:00", "ABASE (uh BAYS)", "to lower in rank, office or esteem"},
        {5, 1, 0, "12-31-2025 23:59", "-CIDE (suffix)", ""},
    };
    const std::string text = FormatReviewList(words);
    EXPECT_EQ(text,
              "77\t2\t1\t03-22-2026 09:00\tABASE (uh BAYS)\tto lower in rank, office or esteem\r\n"
              "5\t1\t0\t12-31-2025 23:59\t-CIDE (suffix)\t\r\n");
    const ReviewList back = ParseReviewList(text);
    EXPECT_EQ(Summary(back.words), Summary(words));
    EXPECT_EQ(back.words[0].meaningAsked, words[0].meaningAsked);
    EXPECT_EQ(back.unreadableLines, 0);
    EXPECT_FALSE(back.foreign);

    struct Case {
        const char* name;
        std::string text;
        size_t words;
        int unreadable;
        bool foreign;
    };
    const std::string good = "9\t1\t0\t03-22-2026 09:00\tWORD9\tsense 9\n";  // a bare line feed is read too
    const Case cases[] = {
        {"empty", "", 0, 0, false},
        {"a line cut short", good + "10\t1\t0\t03-22-20", 1, 1, false},
        {"a count that is no number", good + "10\tx\t0\t03-22-2026 09:00\tW\tm\r\n", 1, 1, false},
        {"a right count of two is never kept", good + "10\t1\t2\t03-22-2026 09:00\tW\tm\r\n", 1, 1, false},
        {"a date of another shape", good + "10\t1\t0\t2026-03-22 09:00\tW\tm\r\n", 1, 1, false},
        {"a record listed twice", good + good, 1, 1, false},
        {"a history file", "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,120,96\r\n", 0, 1, true},
        {"bytes of a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReviewList list = ParseReviewList(c.text);
        EXPECT_EQ(list.words.size(), c.words);
        EXPECT_EQ(list.unreadableLines, c.unreadable);
        EXPECT_EQ(list.foreign, c.foreign);
    }
}

// ---- on the machine, in a scratch folder ----------------------------------------

class WordsToReview : public ResultsConsole {
protected:
    WordsToReview() {
        OnError([](int) { return ResumeNext(); });
    }

    // Entries "WORDn (wurd)" with the meanings "sense n|other n|third n".
    static void WriteBank(int records) {
        OpenFile(kBankTextName, FileMode::Binary, kBankTextChannel);
        OpenFile(kBankIndexName, FileMode::Random, kBankIndexChannel, kIndexRecordLength);
        long position = 1;
        for (long n = 1; n <= records; ++n) {
            const std::string number = std::to_string(n);
            const WordEntry entry{"WORD" + number + " (wurd)",
                                  "sense " + number + "|other " + number + "|third " + number};
            const BankIndexRecord place = PlaceBankEntry(position, entry);
            WriteBankTexts(place, entry);
            WriteIndexRecord(n, place);
            position = place.defStart + place.defLength;
        }
        CloseAllFiles();
    }

    void DrillAnswered(const std::vector<AnsweredWord>& answers) { progress.answeredWords = answers; }

    bool ScreenShows(const std::string& text) const {
        for (int row = 1; row <= 25; ++row) {
            if (RowText(row).find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(WordsToReview, ADrillStoresItsMissesSilentlyAndAUserWithoutMissesGetsNoFile) {
    DrillAnswered({Answer(1, false), Answer(2, false)});
    StoreWordsToReview(session, progress);
    EXPECT_FALSE(fs::exists(kReviewFile));

    const std::string before = RowText(12);
    DrillAnswered({Answer(1, true), Answer(2, false), Answer(3, true)});
    StoreWordsToReview(session, progress);
    EXPECT_EQ(Bytes(kReviewFile),
              "3\t1\t0\t03-22-2026 09:00\tWORD3 (wurd)\tsense 3\r\n"
              "1\t1\t0\t03-22-2026 09:00\tWORD1 (wurd)\tsense 1\r\n");
    EXPECT_EQ(RowText(12), before) << "nothing told when all is well";
    EXPECT_FALSE(fs::exists(std::string(kReviewFile) + "~"));
}

TEST_F(WordsToReview, AFileThatIsNotOursIsToldAndLeftAsItIs) {
    const std::string foreign = "my own notes\r\nnothing to do with words\r\n";
    Put(kReviewFile, foreign);
    DrillAnswered({Answer(1, true)});
    PressLater({kEnterKey});
    StoreWordsToReview(session, progress);
    EXPECT_EQ(Bytes(kReviewFile), foreign);
    EXPECT_TRUE(ScreenShows("Usr12345.RVW is not a list of words to review: it is left as it is."));
    EXPECT_TRUE(ScreenShows("Press <Enter> To Continue . . ."));
}

TEST_F(WordsToReview, ADamagedLineIsToldAndLeftOutTheRestKept) {
    Put(kReviewFile, "8\t1\t0\t03-21-2026 10:00\tWORD8 (wurd)\tsense 8\r\n8\tbroken\r\n");
    DrillAnswered({Answer(1, true)});
    PressLater({kEnterKey});
    StoreWordsToReview(session, progress);
    EXPECT_TRUE(ScreenShows("One line of Usr12345.RVW cannot be read: it is left out."));
    EXPECT_EQ(Bytes(kReviewFile),
              "1\t1\t0\t03-22-2026 09:00\tWORD1 (wurd)\tsense 1\r\n"
              "8\t1\t0\t03-21-2026 10:00\tWORD8 (wurd)\tsense 8\r\n");
}

TEST_F(WordsToReview, AFullDiskIsToldAndTheListBeforeStaysWhole) {
    fs::create_directory("small");
    TestMount disk;
    if (!MountTmpfs(disk, (folder / "small").string(), 16)) GTEST_SKIP() << "no right to mount a file system";
    fs::current_path("small");
    const std::string before = "8\t1\t0\t03-21-2026 10:00\tWORD8 (wurd)\tsense 8\r\n";
    Put(kReviewFile, before);
    // The rest of the disk filled up.
    Put("filler", std::string(64 * 1024, 'x'));
    ASSERT_LT(fs::file_size("filler"), 64u * 1024);

    std::vector<AnsweredWord> many;
    for (long record = 1; record <= 300; ++record) many.push_back(Answer(record, true));
    DrillAnswered(many);
    PressLater({kEnterKey});
    StoreWordsToReview(session, progress);
    EXPECT_TRUE(ScreenShows("The words to review cannot be stored: the disk is full."));
    EXPECT_EQ(Bytes(kReviewFile), before);
    EXPECT_FALSE(fs::exists(std::string(kReviewFile) + "~")) << "no scratch file left to fill the disk";
    fs::current_path(folder);
}

// A writer killed at any moment leaves the old list or the new one, whole.
TEST_F(WordsToReview, AWriteKilledPartWayLeavesTheOldFileOrTheNewOneWhole) {
    const std::string oldText = std::string(1 << 20, 'o');
    const std::string newText = std::string(1 << 20, 'n');
    Put(kReviewFile, oldText);
    int sawOld = 0, sawNew = 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            for (;;) {
                ReplaceWholeFile(kReviewFile, newText);
                ReplaceWholeFile(kReviewFile, oldText);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300 + attempt * 700));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        const std::string now = Bytes(kReviewFile);
        ASSERT_TRUE(now == oldText || now == newText) << "a file of " << now.size() << " bytes";
        (now == oldText ? sawOld : sawNew)++;
    }
    // A scratch file the killed writer left is no obstacle to the next write.
    EXPECT_EQ(ReplaceWholeFile(kReviewFile, "done\r\n"), "");
    EXPECT_EQ(Bytes(kReviewFile), "done\r\n");
    EXPECT_FALSE(fs::exists(std::string(kReviewFile) + "~"));
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
}

TEST_F(WordsToReview, ScreenListsTheWordsNewestFirstWithTheirMeaningsPageByPage) {
    WriteBank(20);
    std::vector<AnsweredWord> answers;
    for (long record = 1; record <= 7; ++record) answers.push_back(Answer(record, true));
    DrillAnswered(answers);
    StoreWordsToReview(session, progress);

    PressLater({kPageDownKey, kUpKey, kEscKey}, 1, 1);
    std::vector<std::vector<std::string>> pages;
    OnTimer(0.5, [&] {
        std::vector<std::string> rows;
        for (int row = 1; row <= 25; ++row) rows.push_back(RowText(row));
        if (pages.empty() || pages.back() != rows) pages.push_back(rows);
    });
    SetTimerTrap(TrapState::On);
    EXPECT_EQ(ShowWordsToReview(session), ReviewChoice::Back);
    SetTimerTrap(TrapState::Off);
    ASSERT_EQ(pages.size(), 3u);
    const std::vector<std::string>& first = pages[0];
    EXPECT_NE(first[0].find("Words To Review For ANN LEE"), std::string::npos);
    EXPECT_NE(first[1].find("7 words, the newest miss first"), std::string::npos);
    EXPECT_NE(first[1].find("page 1 of 2"), std::string::npos);
    EXPECT_EQ(first[3].substr(2, 12), "WORD7 (wurd)");
    EXPECT_NE(first[3].find("missed 1 time, last 03-22-26"), std::string::npos);
    EXPECT_EQ(first[4].substr(4, 15), "Asked:  sense 7");
    EXPECT_EQ(first[5].substr(4, 32), "Also:   other 7; third 7        ");
    EXPECT_EQ(first[19].substr(2, 12), "WORD3 (wurd)");
    EXPECT_NE(first[24].find("<R=Review Drill>"), std::string::npos);
    const std::vector<std::string>& second = pages[1];
    EXPECT_NE(second[1].find("page 2 of 2"), std::string::npos);
    EXPECT_EQ(second[3].substr(2, 12), "WORD2 (wurd)");
    EXPECT_EQ(second[7].substr(2, 12), "WORD1 (wurd)");
    EXPECT_EQ(second[11], std::string(80, ' '));
    EXPECT_EQ(pages[2], first) << "Up turns back";

    PressLater({kRKey}, 1);
    EXPECT_EQ(ShowWordsToReview(session), ReviewChoice::ReviewDrill);
}

TEST_F(WordsToReview, EmptyListSaysSoAndOffersNoReviewDrill) {
    PressLater({kRKey, kEnterKey}, 1, 1);
    EXPECT_EQ(ShowWordsToReview(session), ReviewChoice::Back);
    EXPECT_TRUE(ScreenShows("No words to review yet."));
    EXPECT_TRUE(ScreenShows("<Enter or Esc=Back>"));
    EXPECT_FALSE(ScreenShows("<R=Review Drill>"));
}

}  // namespace
}  // namespace tarvelin
