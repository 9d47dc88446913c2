// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of a user's words: a drill's questions as reviews, the state and
// the due words over days, the file (read, damaged, not ours, a link, a full
// disk, a kill while it is written), the old list taken in, the review drill's
// order and the screen of the words to review.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "results/user_files.h"
#include "results/word_memory.h"
#include "results/words_to_review.h"
#include "tests/console/screen_pictures.h"
#include "tests/results/results_fixture.h"
#include "tests/wordbank/private_mount.h"
#include "wordbank/bank_files.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

// Both names are relative, so they land in whatever folder is current. The tests that change the
// folder rely on this.
constexpr const char* kMemoryFile = "Usr12345.MEM";
constexpr const char* kOldListFile = "Usr12345.RVW";
// Counted in days from January 1, 1970, the same count that DayNumber gives for "03-22-2026".
constexpr long kMarch22 = 20534;  // the simulated machine's day
const KeyEvent kEscKey = Key(27, 1);
const KeyEvent kPageDownKey = Key(0, 81, kKeyExtended);
const KeyEvent kUpKey = Key(0, 72, kKeyExtended);
const KeyEvent kRKey = Key('r', 19);

// The record number is worked into the headword and the meaning, so a row on the screen or a line
// in the file shows which answer it came from. The seconds default to 4 used of 9 allowed.
AnsweredWord Answer(long record, bool missed, int secondsUsed = 4, int secondsAllowed = 9) {
    return {record,
            "WORD" + std::to_string(record) + " (wurd)",
            "sense " + std::to_string(record),
            missed,
            secondsUsed,
            secondsAllowed};
}

// For tests that feed ApplyReviews directly. The seconds used and allowed are not set, so these
// reviews are no use for checking times.
std::vector<WordReview> Reviews(const std::vector<std::pair<long, Grade>>& grades) {
    std::vector<WordReview> reviews;
    for (const auto& [record, grade] : grades) reviews.push_back({record, "WORD" + std::to_string(record), grade});
    return reviews;
}

// Keeps the order of the pointers, so comparing the result checks the sorting as well as the
// choice of words.
std::vector<long> Records(const std::vector<const RememberedWord*>& words) {
    std::vector<long> records;
    for (const RememberedWord* w : words) records.push_back(w->record);
    return records;
}

TEST(WordMemory, EachWordOfADrillIsOneReviewGradedByAllItsQuestions) {
    struct Case {
        const char* name;
        std::vector<AnsweredWord> answers;
        Grade grade;
        int secondsUsed;
    };
    // One miss among a word's questions makes the whole review Again, whichever question it was.
    // The seconds come from the first question alone: right in 2 and then missed in 5 gives Again
    // with 2 seconds.
    const Case cases[] = {
        {"right at once", {Answer(7, false, 3)}, Grade::Good, 3},
        {"a wrong try, then right", {Answer(7, true, 6)}, Grade::Again, 6},
        {"a time-out", {Answer(7, true, 9)}, Grade::Again, 9},
        {"missed, then right when the sequel repeats it", {Answer(7, true, 9), Answer(7, false, 2)}, Grade::Again, 9},
        {"right, then drawn again and missed", {Answer(7, false, 2), Answer(7, true, 5)}, Grade::Again, 2},
        {"drawn twice, right both times", {Answer(7, false, 2), Answer(7, false, 1)}, Grade::Good, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<WordReview> reviews = ReviewsOfDrill(c.answers);
        ASSERT_EQ(reviews.size(), 1u);
        EXPECT_EQ(reviews[0].record, 7);
        EXPECT_EQ(reviews[0].grade, c.grade);
        EXPECT_EQ(reviews[0].secondsUsed, c.secondsUsed);
        EXPECT_EQ(reviews[0].secondsAllowed, 9);
    }
    // Reviews keep the order in which the words were first asked, so record 3 stays ahead of
    // record 1. Record 0 is left out even though it was missed.
    const std::vector<WordReview> order = ReviewsOfDrill({Answer(3, false), Answer(0, true), Answer(1, true)});
    ASSERT_EQ(order.size(), 2u) << "a question without a record is no review";
    EXPECT_EQ(order[0].record, 3);
    EXPECT_EQ(order[1].record, 1);
}

TEST(WordMemory, AMissedWordIsToReviewAtOnceAndGoodReviewsPushItsNextDateOut) {
    WordMemory memory;
    // The reviews come in as 5 and then 2, but the memory sorts its words by record. That is why
    // word 5 is found at index 1 in the rest of this test.
    ApplyReviews(memory, Reviews({{5, Grade::Again}, {2, Grade::Good}}), kMarch22);
    ASSERT_EQ(memory.words.size(), 2u);
    EXPECT_EQ(memory.words[0].record, 2) << "kept by record";
    EXPECT_EQ(Records(WordsToReviewOn(memory, kMarch22)), std::vector<long>{5}) << "missed, not yet due";
    // To review and due are two things: a word missed today is already offered for review, while
    // the count of due words takes it in only from the next day.
    EXPECT_EQ(CountWords(memory, kMarch22).due, 0);
    EXPECT_EQ(Records(WordsToReviewOn(memory, kMarch22 + 1)), std::vector<long>{5});
    EXPECT_EQ(CountWords(memory, kMarch22 + 1).due, 1);

    // Each round answers word 5 right on the very day it falls due and then jumps to its new due
    // day. The wait must grow every time, starting from 0.
    long day = kMarch22 + 1;
    long interval = 0;
    for (int review = 0; review < 3; ++review) {
        ApplyReviews(memory, Reviews({{5, Grade::Good}}), day);
        const RememberedWord& word = memory.words[1];
        EXPECT_FALSE(word.missed);
        EXPECT_GT(DueDay(word) - day, interval) << "each Good review a longer wait";
        interval = DueDay(word) - day;
        EXPECT_FALSE(IsDue(word, DueDay(word) - 1));
        EXPECT_TRUE(IsDue(word, DueDay(word)));
        // These two lines pin down what the due day is: the first whole day on which the expected
        // recall has dropped below the desired retention. The day before, it is still at or above
        // it.
        EXPECT_LT(RecallOn(word, DueDay(word)), kDesiredRetention);
        EXPECT_GE(RecallOn(word, DueDay(word) - 1), kDesiredRetention);
        day = DueDay(word);
    }
    // One Again and three Good reviews make 4, and only the Again counts as a lapse.
    EXPECT_EQ(memory.words[1].reviews, 4);
    EXPECT_EQ(memory.words[1].lapses, 1);
}

TEST(WordMemory, DueWordsComeMostOverdueFirstThenTheMissedOnesAndKnownWordsAreCounted) {
    const long today = kMarch22;
    // record, stability, days since the last review, missed
    struct Word {
        long record;
        double stability;
        long daysAgo;
        bool missed;
    };
    // At these stabilities a word falls due on the first whole day past its stability. Stability 2
    // falls due on day 3, so after 30 days it is 27 days late; stability 40 falls due on day 41,
    // so after 100 days it is 59 late.
    const Word words[] = {
        {1, 2, 30, false},   // due 27 days ago
        {2, 30, 5, false},   // known, not due
        {3, 5, 10, false},   // due 4 days ago
        {4, 0.2, 0, true},   // missed today
        {5, 40, 100, true},  // known, and due 59 days ago
        {6, 3, 4, false},    // due today
        {7, 3, 3, false},    // due tomorrow
    };
    WordMemory memory;
    for (const Word& w : words) {
        // The fields go in by position: record, headword, stability and difficulty, last review
        // day, reviews, lapses, missed. A new field in the middle of RememberedWord would shift
        // them.
        memory.words.push_back({w.record, "W", {w.stability, 5}, today - w.daysAgo, 1, w.missed ? 1 : 0, w.missed});
    }
    const MemoryCounts counts = CountWords(memory, today);
    EXPECT_EQ(counts.seen, 7);
    // Words 2 and 5, with stabilities 30 and 40, count as known; a stability of 5 does not. Being
    // known does not keep word 5 from being due as well.
    EXPECT_EQ(counts.known, 2);
    EXPECT_EQ(counts.due, 4);
    // Days overdue give 59, 27, 4 and 0 for words 5, 1, 3 and 6. Word 4 was missed today and is
    // not yet due, so it follows them, and word 7, due tomorrow and not missed, is left out.
    EXPECT_EQ(Records(WordsToReviewOn(memory, today)), (std::vector<long>{5, 1, 3, 6, 4}));
}

TEST(WordMemory, AClockSetBackNeverMakesANegativeIntervalOrABrokenState) {
    WordMemory memory;
    ApplyReviews(memory, Reviews({{9, Grade::Good}}), kMarch22);
    ApplyReviews(memory, Reviews({{9, Grade::Good}}), kMarch22 + 3);
    // A copy, not a reference: the next ApplyReviews changes the word inside the memory, and the
    // checks here are about its state before that.
    const RememberedWord before = memory.words[0];
    const long back = kMarch22 - 40;
    // On a day before the last review, recall counts as complete rather than being worked out from
    // a negative number of days, so the word cannot be due either.
    EXPECT_EQ(RecallOn(before, back), 1.0);
    EXPECT_FALSE(IsDue(before, back));
    ApplyReviews(memory, Reviews({{9, Grade::Again}}), back);
    const RememberedWord& after = memory.words[0];
    EXPECT_TRUE(std::isfinite(after.state.stability) && after.state.stability > 0);
    EXPECT_TRUE(after.state.difficulty >= 1 && after.state.difficulty <= 10);
    // The review is dated by the clock as it stands, even though that is earlier than the date it
    // replaces. Later intervals are then counted from the day that was set back.
    EXPECT_EQ(after.lastReviewDay, back);
    // Read back from its file as it was written.
    const WordMemory read = ParseWordMemory(FormatWordMemory(memory));
    EXPECT_TRUE(read.unreadable.empty());
    ASSERT_EQ(read.words.size(), 1u);
    EXPECT_EQ(read.words[0].lastReviewDay, back);
}

TEST(WordMemory, FileReadsBackWhatWasWrittenAndLeavesOutWhatItCannotRead) {
    // Dates must be month, day and a year of four digits, parted by dashes and filled up with
    // zeros. Leap days are checked on both sides, and a date that does not exist or has another
    // form gives -1. The two-digit year used in the history file is refused here too.
    EXPECT_EQ(DayNumber("03-22-2026"), kMarch22);
    EXPECT_EQ(DayNumber("02-29-2024"), DayNumber("02-28-2024") + 1);
    EXPECT_EQ(DayNumber("03-01-2024"), DayNumber("02-29-2024") + 1);
    for (const char* bad : {"02-29-2025", "13-01-2026", "3-22-2026", "03/22/2026", "03-22-26"}) {
        EXPECT_EQ(DayNumber(bad), -1) << bad;
    }

    WordMemory memory;
    // The first word has every field set to a value of its own kind, including a missed last
    // review, and the second is the plain opposite. A field dropped or swapped by the writer shows
    // up in the text expected below.
    memory.words.push_back({5, "-CIDE (suffix)", {0.212, 6.4133}, kMarch22, 1, 1, true, 9, 9});
    memory.words.push_back({77, "ABASE (uh BAYS)", {13.8269, 2.11121}, DayNumber("12-31-2025"), 2, 0, false, 3, 0});
    const std::string text = FormatWordMemory(memory);
    EXPECT_EQ(text,
              "5\t-CIDE (suffix)\t0.212\t6.4133\t03-22-2026\t1\t1\tagain\t9\t9\r\n"
              "77\tABASE (uh BAYS)\t13.8269\t2.11121\t12-31-2025\t2\t0\tgood\t3\t0\r\n");
    const WordMemory back = ParseWordMemory(text);
    // Comparing the text written a second time covers all the fields at once, so none of them
    // needs a check of its own.
    EXPECT_EQ(FormatWordMemory(back), text);
    EXPECT_TRUE(back.unreadable.empty());
    EXPECT_FALSE(back.foreign);

    struct Case {
        const char* name;
        std::string text;
        size_t words;
        size_t unreadable;
        bool foreign;
    };
    // One sound line put in front of each bad one shows that a bad line costs only itself: the
    // word before it is still read and the file still counts as ours.
    const std::string good = "9\tWORD9\t2.3\t2.1\t03-22-2026\t1\t0\tgood\t2\t9\n";  // a bare line feed is read too
    // A file is foreign when it holds lines and none of them can be read, so an empty file is not.
    // A second line for a record already read counts as unreadable. The picture's length of 16 is
    // given because its zero bytes would otherwise end the string; its two line feeds make three
    // unreadable lines.
    const Case cases[] = {
        {"empty", "", 0, 0, false},
        {"a line cut short", good + "10\tW\t2.3\t2.1\t03-22-20", 1, 1, false},
        {"a stability that is no number", good + "10\tW\tnan\t2.1\t03-22-2026\t1\t0\tgood\t2\t9\r\n", 1, 1, false},
        {"a stability of nothing", good + "10\tW\t0\t2.1\t03-22-2026\t1\t0\tgood\t2\t9\r\n", 1, 1, false},
        {"a difficulty beyond 10", good + "10\tW\t2.3\t11\t03-22-2026\t1\t0\tgood\t2\t9\r\n", 1, 1, false},
        {"more lapses than reviews", good + "10\tW\t2.3\t2.1\t03-22-2026\t1\t2\tagain\t2\t9\r\n", 1, 1, false},
        {"a grade of another kind", good + "10\tW\t2.3\t2.1\t03-22-2026\t1\t0\teasy\t2\t9\r\n", 1, 1, false},
        {"no such date", good + "10\tW\t2.3\t2.1\t02-30-2026\t1\t0\tgood\t2\t9\r\n", 1, 1, false},
        {"a record listed twice", good + good, 1, 1, false},
        {"a line of the old list", "9\t1\t0\t03-22-2026 09:00\tWORD9\tsense 9\r\n", 0, 1, true},
        {"bytes of a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WordMemory read = ParseWordMemory(c.text);
        EXPECT_EQ(read.words.size(), c.words);
        EXPECT_EQ(read.unreadable.size(), c.unreadable);
        EXPECT_EQ(read.foreign, c.foreign);
    }
}

// ---- on the machine, in a scratch folder ----------------------------------------

class WordsToReview : public ResultsConsole {
protected:
    WordsToReview() {
        // Whatever the error number, the handler answers ResumeNext(), so an error trapped during
        // a test does not end it there.
        OnError([](int) { return ResumeNext(); });
    }

    // Entries "WORDn (wurd)" with the meanings "sense n; in part|other n|third n"
    // (a meaning may hold "; " itself); entry `wordy` with eight long ones.
    static void WriteBank(int records, long wordy = 0) {
        OpenFile(kBankTextName, FileMode::Binary, kBankTextChannel);
        OpenFile(kBankIndexName, FileMode::Random, kBankIndexChannel, kIndexRecordLength);
        // Positions in the text file count from 1. Each entry begins where the meanings of the one
        // before end, so position has to be carried from one round to the next.
        long position = 1;
        for (long n = 1; n <= records; ++n) {
            const std::string number = std::to_string(n);
            std::string meanings = "sense " + number + "; in part|other " + number + "|third " + number;
            if (n == wordy) {
                meanings = "a long meaning 1";
                for (int k = 2; k <= 8; ++k) meanings += "|a long meaning " + std::to_string(k);
            }
            const WordEntry entry{"WORD" + number + " (wurd)", meanings};
            const BankIndexRecord place = PlaceBankEntry(position, entry);
            WriteBankTexts(place, entry);
            // The index record number is n itself, which ties WORDn in the bank to the answers
            // that Answer(n, ...) builds.
            WriteIndexRecord(n, place);
            position = place.defStart + place.defLength;
        }
        // The bank's channels are released before the code under test goes to the bank on its own
        // account.
        CloseAllFiles();
    }

    // Sets the simulated machine's day directly. Call it before Drill or ShowWordsToReview, whose
    // dates and due words depend on it; it may go backwards as well as forwards.
    void SetDay(long day) { machine.block->clock.epochDayOffset = static_cast<int32_t>(day); }

    // Replaces the answers of the drill before, so each call stands for one finished drill. When a
    // test expects a notice that waits for a key, the key must be queued with PressLater first,
    // since this call returns only after the notice.
    void Drill(const std::vector<AnsweredWord>& answers) {
        progress.answeredWords = answers;
        StoreWordsToReview(session, progress);
    }

    // Looks at one row at a time, so a text that runs over from one row to the next is not found.
    bool ScreenShows(const std::string& text) const {
        for (int row = 1; row <= 25; ++row) {
            if (RowText(row).find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(WordsToReview, EveryDrillIsStoredSilentlyAndMissedWordsAreToReview) {
    const std::string before = RowText(12);
    // Word 1 is missed and then answered right within one drill. It stays a word to review, and
    // its line in the file below shows one review, one lapse and the 4 seconds of its first
    // question.
    Drill({Answer(1, true), Answer(2, false), Answer(3, true), Answer(1, false)});
    EXPECT_EQ(RowText(12), before) << "nothing told when all is well";
    EXPECT_FALSE(fs::exists(kOldListFile)) << "the old list is no longer written";
    // The scratch file carries the memory's name with "~" after it and must be gone once a write
    // is done.
    EXPECT_FALSE(fs::exists(std::string(kMemoryFile) + "~"));
    const WordMemory memory = ReadWordMemory(kMemoryFile);
    ASSERT_EQ(memory.words.size(), 3u);
    EXPECT_EQ(Records(WordsToReviewOn(memory, kMarch22)), (std::vector<long>{1, 3}));
    EXPECT_EQ(Bytes(kMemoryFile).substr(0, 54), "1\tWORD1 (wurd)\t0.212\t6.4133\t03-22-2026\t1\t1\tagain\t4\t9\r\n");
}

TEST_F(WordsToReview, TheOldListIsTakenInOnceItsWordsDueAndItsFileLeftAsItIs) {
    // The two counts after the record are the misses and the right answers. Record 8 with 2 and 1
    // therefore becomes 3 reviews with 2 lapses.
    const std::string oldList =
        "8\t2\t1\t03-20-2026 10:00\tWORD8 (wurd)\tsense 8\r\n"
        "4\t1\t0\t03-22-2026 08:00\tWORD4 (wurd)\tsense 4\r\n";
    Put(kOldListFile, oldList);
    SessionState& s = session;
    const WordMemory takenIn = ReadUserMemory(s.historyFileName, kMarch22);
    EXPECT_EQ(CountWords(takenIn, kMarch22).due, 2);
    // Both words are due at once, and word 8, last seen on March 20, comes ahead of word 4 from
    // March 22. In the memory itself they stand by record, so word 8 is at index 1.
    EXPECT_EQ(Records(WordsToReviewOn(takenIn, kMarch22)), (std::vector<long>{8, 4}));
    EXPECT_EQ(takenIn.words[1].reviews, 3);
    EXPECT_EQ(takenIn.words[1].lapses, 2);

    Drill({Answer(5, false)});
    EXPECT_EQ(Bytes(kOldListFile), oldList);
    // The two words taken in and the new one: the first drill stored after the change writes them
    // all to the new file.
    EXPECT_EQ(ReadWordMemory(kMemoryFile).words.size(), 3u);
    // Once the memory exists the old list is read no more.
    Put(kOldListFile, "9\t1\t0\t03-22-2026 08:00\tWORD9 (wurd)\tsense 9\r\n");
    // Had the changed old list been read again, word 9 would appear among the words to review.
    // Word 6 was answered right and does not show up either.
    Drill({Answer(6, false)});
    EXPECT_EQ(Records(WordsToReviewOn(ReadWordMemory(kMemoryFile), kMarch22)), (std::vector<long>{8, 4}));
}

TEST_F(WordsToReview, AFileThatIsNotOursIsToldAndLeftAsItIs) {
    const std::string foreign = "my own notes\r\nnothing to do with words\r\n";
    Put(kMemoryFile, foreign);
    // Queued before the drill because the notice waits for Enter; without a key already on its way
    // the drill would not come back.
    PressLater({kEnterKey});
    Drill({Answer(1, true)});
    // The drill's own answer is not added either: the file keeps every byte it had.
    EXPECT_EQ(Bytes(kMemoryFile), foreign);
    EXPECT_TRUE(ScreenShows("Usr12345.MEM is not a memory of words: it is left as it is."));
    EXPECT_TRUE(ScreenShows("Press <Enter> To Continue . . ."));
}

TEST_F(WordsToReview, ADamagedLineIsToldOnceAndKeptAsItStands) {
    Put(kMemoryFile, "8\tWORD8 (wurd)\t2.3\t2.1\t03-21-2026\t1\t0\tgood\t2\t9\r\n8\tbroken\r\n");
    PressLater({kEnterKey});
    Drill({Answer(1, true)});
    EXPECT_TRUE(ScreenShows("One line of Usr12345.MEM cannot be read: it is kept as it stands."));
    const WordMemory memory = ReadWordMemory(kMemoryFile);
    // The damaged line is kept without its line end. It travels through the rewrite beside the two
    // words that can be read, the old word 8 and the new word 1.
    EXPECT_EQ(memory.unreadable, std::vector<std::string>{"8\tbroken"});
    EXPECT_EQ(memory.words.size(), 2u);

    // The same damage again (a copy put back): not told a second time in the run.
    Put(kMemoryFile, Bytes(kMemoryFile) + "broken too\r\n");
    // The first notice may still be on the screen, and the check for silence below would then find
    // it. No key is queued this time, since no notice should wait for one.
    ClearScreen();
    Drill({Answer(2, false)});
    EXPECT_FALSE(ScreenShows("cannot be read"));
    const WordMemory again = ReadWordMemory(kMemoryFile);
    EXPECT_EQ(again.words.size(), 3u);
    // Damaged lines keep their order, the older one first, even when the program has stopped
    // telling about them.
    EXPECT_EQ(again.unreadable, (std::vector<std::string>{"8\tbroken", "broken too"}));
}

TEST_F(WordsToReview, AFullDiskIsToldAndTheMemoryBeforeStaysWhole) {
    fs::create_directory("small");
    TestMount disk;
    // Mounting a file system needs rights that a test run may lack, so the test is skipped rather
    // than failed.
    if (!MountTmpfs(disk, (folder / "small").string(), 16)) GTEST_SKIP() << "no right to mount a file system";
    // The file names are relative, so moving into the mounted folder puts the memory and its
    // scratch file on the small disk.
    fs::current_path("small");
    const std::string before = "8\tWORD8 (wurd)\t2.3\t2.1\t03-21-2026\t1\t0\tgood\t2\t9\r\n";
    Put(kMemoryFile, before);
    // The rest of the disk filled up.
    Put("filler", std::string(64 * 1024, 'x'));
    // The filler came out shorter than what was asked for, which proves that the disk really is
    // full before the drill is stored.
    ASSERT_LT(fs::file_size("filler"), 64u * 1024);

    // At nearly 60 bytes a line, 300 words need about 17 KB, far more than the single line stored
    // before, so the new file cannot fit into what room is left.
    std::vector<AnsweredWord> many;
    for (long record = 1; record <= 300; ++record) many.push_back(Answer(record, true));
    PressLater({kEnterKey});
    Drill(many);
    EXPECT_TRUE(ScreenShows("The memory of your words cannot be stored: the disk is full."));
    EXPECT_EQ(Bytes(kMemoryFile), before);
    EXPECT_FALSE(fs::exists(std::string(kMemoryFile) + "~")) << "no scratch file left to fill the disk";
    // One entry stands for the whole drill, not for one word, so the 300 answers wait together.
    ASSERT_EQ(session.unstoredReviews.size(), 1u) << "the drill's answers kept";

    // Room again (the disk made larger): the kept answers are written when the program leaves.
    ASSERT_EQ(mount(nullptr, disk.folder.c_str(), nullptr, MS_REMOUNT, "size=256k"), 0);
    StoreUnstoredReviews(session);
    // Exactly 300 and not 301: word 8 of the old file is also among the drill's records, so its
    // review is added to the word already there.
    EXPECT_EQ(ReadWordMemory(kMemoryFile).words.size(), 300u);
    EXPECT_TRUE(session.unstoredReviews.empty());
    // Goes back to the scratch folder, so that the process no longer stands inside the small disk
    // when the test ends.
    fs::current_path(folder);
}

TEST_F(WordsToReview, LinksAreReplacedNeverWrittenThrough) {
    const std::string outside = "8\tWORD8 (wurd)\t2.3\t2.1\t03-21-2026\t1\t0\tgood\t2\t9\r\n";
    Put("outside.txt", outside);
    fs::create_symlink("outside.txt", kMemoryFile);
    // The scratch name is a link as well. Writing through it would change outside.txt just as
    // surely as writing through the memory's own name, so both have to be replaced.
    fs::create_symlink("outside.txt", std::string(kMemoryFile) + "~");
    Drill({Answer(1, false)});
    EXPECT_EQ(Bytes("outside.txt"), outside);
    EXPECT_FALSE(fs::is_symlink(kMemoryFile));
    EXPECT_FALSE(fs::exists(std::string(kMemoryFile) + "~"));
    // Reading does follow the link, and only writing does not. Word 8 therefore comes from
    // outside.txt and is carried into the plain file that takes the link's place.
    EXPECT_EQ(ReadWordMemory(kMemoryFile).words.size(), 2u) << "the words the link led to, and the new one";
}

// A writer killed at any moment leaves the old memory or the new one, whole.
TEST_F(WordsToReview, AWriteKilledPartWayLeavesTheOldFileOrTheNewOneWhole) {
    WordMemory oldMemory, newMemory;
    ApplyReviews(oldMemory, {}, kMarch22);
    // Many words make the write long enough for a kill to land inside it. The headwords and grades
    // differ between the two memories, so their texts can be told apart byte for byte.
    for (long record = 1; record <= 9999; ++record) {
        ApplyReviews(oldMemory, {{record, "OLD" + std::to_string(record), Grade::Good}}, kMarch22);
        ApplyReviews(newMemory, {{record, "NEW" + std::to_string(record), Grade::Again}}, kMarch22);
    }
    const std::string oldText = FormatWordMemory(oldMemory);
    const std::string newText = FormatWordMemory(newMemory);
    // The first whole file is put in place before any writer starts, so even a writer killed
    // before its first write leaves something to compare.
    ASSERT_EQ(WriteWordMemory(kMemoryFile, oldMemory), "");
    int sawOld = 0, sawNew = 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // The child writes the two memories in turn without end and does not return into the
            // test; only the kill stops it.
            for (;;) {
                WriteWordMemory(kMemoryFile, newMemory);
                WriteWordMemory(kMemoryFile, oldMemory);
            }
        }
        // The wait grows by 700 microseconds an attempt, from 300 at the first to 8000 at the
        // twelfth, so the kills fall at different points of the writing.
        std::this_thread::sleep_for(std::chrono::microseconds(300 + attempt * 700));
        kill(writer, SIGKILL);
        // Waiting for the child makes sure it is gone before the file is read, so nothing can
        // change it during the comparison.
        waitpid(writer, nullptr, 0);
        const std::string now = Bytes(kMemoryFile);
        ASSERT_TRUE(now == oldText || now == newText) << "a file of " << now.size() << " bytes";
        (now == oldText ? sawOld : sawNew)++;
    }
    // A scratch file the killed writer left is no obstacle to the next write.
    EXPECT_EQ(WriteWordMemory(kMemoryFile, WordMemory{}), "");
    EXPECT_EQ(Bytes(kMemoryFile), "");
    EXPECT_FALSE(fs::exists(std::string(kMemoryFile) + "~"));
    // How often each memory was found depends on timing, so the two counts are noted in the test's
    // report and not checked.
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
}

TEST_F(WordsToReview, AReviewDrillAsksTheDueWordsFirstThenTheMissedOnesEachOnce) {
    // Words 11 and 12 were answered right 20 days ago and word 13 five days ago, so all three are
    // due by March 22. Word 14 is missed today, and word 15 is right today and not to review.
    SetDay(kMarch22 - 20);
    Drill({Answer(11, false), Answer(12, false)});
    SetDay(kMarch22 - 5);
    Drill({Answer(13, false)});
    SetDay(kMarch22);
    Drill({Answer(14, true), Answer(14, true), Answer(15, false)});

    struct Case {
        int words;
        std::vector<double> asked;
    };
    // Slot 0 is not used, so a drill of 6 words has 7 slots. Four words are to review, and the 0
    // in the last two slots leaves those questions to an ordinary draw. Word 14, though asked
    // twice, takes only one slot.
    const Case cases[] = {
        {6, {0, 11, 12, 13, 14, 0, 0}},
        {2, {0, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // The tables are sized first, because the number of slots for review words follows from
        // the drill's settings.
        SizeDrillTables(progress, DrillSettings{static_cast<int16_t>(c.words), 4, 150});
        session.reviewDrillNext = true;
        PrepareReviewDrill(session, progress);
        // The wish for a review drill holds for one drill: preparing it clears the flag, so the
        // next one is ordinary unless it is set again.
        EXPECT_FALSE(session.reviewDrillNext);
        EXPECT_EQ(progress.reviewWords, c.asked);
    }
    // An ordinary drill draws every word.
    PrepareReviewDrill(session, progress);
    EXPECT_EQ(progress.reviewWords, (std::vector<double>{0, 0, 0}));

    // The two-word review drill answered right: the words it had no room for stay due, first next time.
    Drill({Answer(11, false), Answer(12, false)});
    session.reviewDrillNext = true;
    PrepareReviewDrill(session, progress);
    EXPECT_EQ(progress.reviewWords, (std::vector<double>{0, 13, 14}));
}

TEST_F(WordsToReview, AListsWordsHaveAMemoryOfTheirOwnKeptByHeadwordAcrossAnEditedList) {
    session.wordListName = "My Class";
    session.wordListEntries = {{"ARDENT", "warm"}, {"BALMY", "mild"}, {"CURT", "brief"}};
    SetDay(kMarch22);
    // Records from kFirstListRecord on belong to the list, by place: ARDENT is the first and CURT
    // the third. Record 5 lies in the bank's range, so this one drill is shared out between two
    // memory files.
    Drill({{kFirstListRecord, "ARDENT", "warm", true, 4, 9},
           {kFirstListRecord + 2, "CURT", "brief", false, 3, 9},
           Answer(5, false)});
    // The list's memory takes the start of the history file's name and adds the list's name, with
    // the blank turned into an underscore.
    EXPECT_EQ(ListMemoryFileName(kHistoryFile, session.wordListName), "Usr12345-My_Class.MEM");
    const WordMemory own = ReadWordMemory("Usr12345-My_Class.MEM");
    ASSERT_EQ(own.words.size(), 2u);
    EXPECT_EQ(ReadWordMemory(kMemoryFile).words.size(), 1u) << "the bank's word in the user's memory";

    // The list edited: CURT first, BALMY gone, ARDENT last.
    session.wordListEntries = {{"CURT", "brief"}, {"NEW", "new"}, {"ARDENT", "warm"}};
    const WordMemory read = ReadListMemory(session);
    for (const RememberedWord& word : read.words) {
        // Records are found anew by headword when the memory is read. CURT moves from the third
        // place to the first and ARDENT from the first to the third, while each keeps its own
        // reviews.
        EXPECT_EQ(word.record, word.headword == "CURT" ? kFirstListRecord : kFirstListRecord + 2) << word.headword;
    }
    SizeDrillTables(progress, DrillSettings{3, 4, 150});
    session.reviewDrillNext = true;
    PrepareReviewDrill(session, progress);
    // CURT was answered right today and is not asked again, so ARDENT alone is to review, and the
    // other two questions are left at 0.
    EXPECT_EQ(progress.reviewWords, (std::vector<double>{0, kFirstListRecord + 2, 0, 0}))
        << "the missed list word, under its place in the list as it is now";
}

TEST_F(WordsToReview, ScreenListsTheDueWordsFirstWithRecallDatesCountsAndMeanings) {
    WriteBank(20, 4);
    // Words 1 and 2, answered right ten days ago, are due by March 22. The five missed today are
    // to review but not yet due, which gives "Seen 7" and "due 2".
    SetDay(kMarch22 - 10);
    Drill({Answer(1, false), Answer(2, false)});
    SetDay(kMarch22);
    std::vector<AnsweredWord> answers;
    for (long record = 3; record <= 7; ++record) answers.push_back(Answer(record, true));
    Drill(answers);

    // The keys are spaced out so that the timer can catch each page between them: Page Down shows
    // the second page, Up goes back and Esc leaves.
    PressLater({kPageDownKey, kUpKey, kEscKey}, 1, 1);
    std::vector<std::vector<std::string>> pages;
    OnTimer(0.5, [&] {
        std::vector<std::string> rows;
        for (int row = 1; row <= 25; ++row) rows.push_back(RowText(row));
        // A picture equal to the last one is dropped, so pages holds one entry for each change of
        // the screen: page 1, page 2 and page 1 again.
        if (pages.empty() || pages.back() != rows) pages.push_back(rows);
    });
    SetTimerTrap(TrapState::On);
    EXPECT_EQ(ShowWordsToReview(session), ReviewChoice::Back);
    // The timer's function refers to the local pages, so it is switched off as soon as the screen
    // closes and the pages are not touched while they are checked.
    SetTimerTrap(TrapState::Off);
    ASSERT_EQ(pages.size(), 3u);
    const std::vector<std::string>& first = pages[0];
    EXPECT_NE(first[0].find("Words To Review For ANN LEE"), std::string::npos);
    EXPECT_EQ(first[1].substr(2, 34), "Seen 7 of 20 \xFA known 0 \xFA due 2    ");
    EXPECT_NE(first[1].find("page 1 of 2"), std::string::npos);
    // Index 3 is row 4 of the screen. Each word takes five rows, so the words on a page begin at
    // indexes 3, 8, 13 and 18, and seven words make pages of four and three.
    EXPECT_EQ(first[3].substr(2, 12), "WORD1 (wurd)");
    EXPECT_NE(first[3].find("seen 1 time, missed 0"), std::string::npos);
    EXPECT_EQ(first[4].substr(4, 40), "Recall today 77 %  \xFA  next due today    ");
    EXPECT_EQ(first[5].substr(4, 54), "Meanings:  sense 1; in part \xFA other 1 \xFA third 1       ")
        << "a separator the bank never uses: a meaning with \"; \" stays one";
    EXPECT_EQ(first[6], std::string(80, ' '));
    EXPECT_EQ(first[8].substr(2, 12), "WORD2 (wurd)");
    EXPECT_EQ(first[13].substr(2, 12), "WORD3 (wurd)");
    // Missed today means that recall is still at 100 percent and the word falls due tomorrow; the
    // note about the miss says why it is listed already.
    EXPECT_EQ(first[14].substr(4, 62), "Recall today 100 %  \xFA  next due tomorrow  \xFA  missed last time ");
    // Meanings too long for a line go on under the first one, at a word.
    EXPECT_EQ(first[18].substr(2, 12), "WORD4 (wurd)");
    EXPECT_EQ(first[20].substr(4, 76),
              "Meanings:  a long meaning 1 \xFA a long meaning 2 \xFA a long meaning 3 \xFA a long  ");
    // Eleven blanks stand under "Meanings:" and its two blanks. There are two rows for meanings at
    // most here: what does not fit, the rest of meaning 7 and all of meaning 8, ends in three
    // dots.
    EXPECT_EQ(first[21].substr(4, 76),
              "           meaning 4 \xFA a long meaning 5 \xFA a long meaning 6 \xFA a long mea...  ");
    EXPECT_NE(first[24].find("<R=Review Drill>"), std::string::npos);
    const std::vector<std::string>& second = pages[1];
    EXPECT_NE(second[1].find("page 2 of 2"), std::string::npos);
    EXPECT_EQ(second[3].substr(2, 12), "WORD5 (wurd)");
    EXPECT_EQ(second[13].substr(2, 12), "WORD7 (wurd)");
    // The second page has only three words, so the place of a fourth must be blank and not still
    // show the fourth word of the first page.
    EXPECT_EQ(second[18], std::string(80, ' '));
    EXPECT_EQ(pages[2], first) << "Up turns back";

    PressLater({kRKey}, 1);
    EXPECT_EQ(ShowWordsToReview(session), ReviewChoice::ReviewDrill);
}

TEST_F(WordsToReview, AWordNoLongerInTheBankShowsNoMeanings) {
    WriteBank(3);
    // Word 2 is in the bank of three words and word 9 is not. A day later the missed word 9 is due
    // and word 2 is not, so word 9 stands first.
    Drill({Answer(2, false), Answer(9, true)});
    SetDay(kMarch22 + 1);
    PressLater({kEscKey}, 1);
    EXPECT_EQ(ShowWordsToReview(session), ReviewChoice::Back);
    EXPECT_EQ(RowText(4).substr(2, 12), "WORD9 (wurd)");
    EXPECT_EQ(RowText(6), std::string(80, ' ')) << "record 9 is beyond the bank";
    // The total of 3 is the bank's size, while the words seen include the one beyond it.
    EXPECT_EQ(RowText(2).substr(2, 31), "Seen 2 of 3 \xFA known 0 \xFA due 1  ");
}

TEST_F(WordsToReview, F9SpeaksThePagesWordsOrSaysThatSpeechIsNotInstalled) {
    WriteBank(3);
    Drill({Answer(2, true)});
    // Word 2 was missed the day before, so it is the one word on the page for F9 to speak.
    SetDay(kMarch22 + 1);
    Speech& speech = machine.block->speech;
    speech.engine = static_cast<uint32_t>(SpeechEngine::Ready);
    PressLater({FunctionKey(9), kEscKey}, 1);
    EXPECT_EQ(ShowWordsToReview(session), ReviewChoice::Back);
    // One press of F9 asks for one utterance. Its text comes from the pronunciation in the
    // parentheses, not from the spelling of the headword.
    EXPECT_EQ(speech.asked.load(), 1u);
    EXPECT_STREQ(speech.text, "[[w3d]]. ") << "WORD2 (wurd)";

    speech.engine = static_cast<uint32_t>(SpeechEngine::Missing);
    PressLater({FunctionKey(9), kEscKey}, 1);
    EXPECT_EQ(ShowWordsToReview(session), ReviewChoice::Back);
    // The count stays at 1: with no engine nothing is asked for, and the notice in row 23 takes
    // its place.
    EXPECT_EQ(speech.asked.load(), 1u);
    EXPECT_NE(RowText(23).find("Speech is not installed"), std::string::npos) << RowText(23);

    // Once a run, as on the question screen: neither again here nor after it.
    PressLater({FunctionKey(9), kEscKey}, 1);
    EXPECT_EQ(ShowWordsToReview(session), ReviewChoice::Back);
    EXPECT_EQ(RowText(23).find("Speech is not installed"), std::string::npos) << RowText(23);
    EXPECT_TRUE(session.speechNoticeShown) << "the question screen's F9 says nothing more either";
}

TEST_F(WordsToReview, XExportsTheWordsAndTheHistoryIntoTheProgramFoldersExports) {
    // The program folder is the scratch folder, scores below it.
    fs::create_directory("scores");
    ChangeFolder("scores");
    Put(kHistoryFile, "\"ANN LEE\",\"03-21-26\",\"10:00\",2,3,100,6,3\r\n");
    WriteBank(3);
    Drill({Answer(2, true), Answer(3, false)});
    ScreenPictures shots{machine};
    std::vector<ScreenPicture>& pictures = shots.pictures;
    PressLater({Key('x', 45), kPictureKey, kEscKey}, 1, 1);
    EXPECT_EQ(ShowWordsToReview(session), ReviewChoice::Back);
    const std::string date = DateText();
    // Turns the machine's date of month, day and year around: "03-22-2026" becomes "2026-03-22",
    // so that file names sort by date.
    const std::string base = "ANN_LEE-" + date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
    ASSERT_EQ(pictures.size(), 1u);
    // The screen shows the folder with a backslash, while the files are read back below with
    // forward slashes.
    EXPECT_NE(pictures[0].rows[22].find("Exported to exports\\" + base + "-words.txt, -history.csv"), std::string::npos)
        << pictures[0].rows[22];
    EXPECT_NE(pictures[0].rows[24].find("<X=Export>"), std::string::npos);
    const std::string words = Bytes("../exports/" + base + "-words.txt");
    // The pronunciation is taken out of the headword's parentheses into a column of its own, and
    // the last column counts the misses: 1 for word 2 and 0 for word 3.
    EXPECT_EQ(words,
              "#separator:tab\n#html:false\n#columns:Front\tBack\tPronunciation\tMissed\n"
              "WORD2\t\twurd\t1\nWORD3\t\twurd\t0\n")
        << "the missed word first; these words are in no list of the bank's, so no meanings";
    // The two-digit year is written out in full, and a score of 3 out of 6 gives 50 percent.
    EXPECT_EQ(Bytes("../exports/" + base + "-history.csv"),
              "date,time,words,choices,reading speed,perfect score,score,percentage\r\n"
              "2026-03-21,10:00,2,3,100,6,3,50\r\n");
}

TEST_F(WordsToReview, EmptyMemorySaysSoAndOffersNoReviewDrill) {
    // R comes first and must do nothing. If it were taken, the result would be ReviewDrill; it is
    // Enter that closes the screen with Back.
    PressLater({kRKey, kEnterKey}, 1, 1);
    EXPECT_EQ(ShowWordsToReview(session), ReviewChoice::Back);
    EXPECT_TRUE(ScreenShows("No words to review yet."));
    // The line of counts is left out altogether rather than filled with zeros.
    EXPECT_FALSE(ScreenShows("Seen"));
    EXPECT_TRUE(ScreenShows("<Enter or Esc=Back>"));
    EXPECT_FALSE(ScreenShows("<R=Review Drill>"));
}

}  // namespace
}  // namespace tarvelin
