// SPDX-License-Identifier: GPL-3.0-or-later
// Composing a question from the word bank: the draws, the duplicate rule, the
// meaning pick and the skipped failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "drill/drill.h"
#include "drill/meaning_table.h"
#include "drill/question_builder.h"
#include "results/words_to_review.h"
#include "tests/console/sim_fixture.h"
#include "tests/wordbank/program_folder.h"
#include "wordbank/bank_files.h"

namespace tarvelin {
namespace {

// Suites named for what they test; each records the errors raised.
using DrillMeaningPicker = ErrorRecordingConsole;
using QuestionDraws = ErrorRecordingConsole;

// ---- the meaning pick --------------------------------------------------------------

struct MeaningCase {
    // Meanings separated by '|', as an entry of the word bank holds them.
    std::string definitions;
    // Counted from 1; the test's picker returns it in place of a random draw.
    int pick;
    std::string meaning;
    // Error numbers in the order raised. The pick carries on after each, so a case can expect both
    // errors and a meaning.
    std::vector<int> errors;
};

TEST_F(DrillMeaningPicker, MeaningPickedBySeparatorTable) {
    const std::string ten = "m1|m2|m3|m4|m5|m6|m7|m8|m9|m10";
    const std::string eleven = ten + "|m11";
    const std::string twelve = eleven + "|m12";
    const std::vector<MeaningCase> cases = {
        {"keen|wise|smart", 1, "keen", {}},
        {"keen|wise|smart", 2, "wise", {}},
        {"keen|wise|smart", 3, "smart", {}},
        {"to go | to come", 2, " to come", {}},  // blanks belong to the meanings
        {"a||b", 2, "", {}},
        {"a|b|c|d|e|last one", 6, "last one", {}},
        {ten, 10, "m10", {}},  // nine separators: the table is full
        // Ten separators: the end-of-text store overflows, the tenth meaning still reads.
        {eleven, 10, "m10", {9}},
        {eleven, 11, "", {9, 9}},
        {twelve, 3, "m3", {9, 9, 9}},
    };
    for (const MeaningCase& c : cases) {
        // The recorder is shared by all cases, so it is emptied to compare each case's errors
        // alone.
        errors.clear();
        int drawnFrom = 0;
        // The picker is told how many meanings there are and answers which one to take, which lets
        // the test see the count and fix the choice.
        const std::string meaning = drill::PickMeaningBySlotTable(c.definitions, [&](int meanings) {
            drawnFrom = meanings;
            return c.pick;
        });
        EXPECT_EQ(meaning, c.meaning) << c.definitions << " pick " << c.pick;
        EXPECT_EQ(errors, c.errors) << c.definitions << " pick " << c.pick;
        // The draw covers every meaning in the text, even those past the table: ten separators
        // give a draw from 11, so a pick of 11 can happen and must read empty.
        EXPECT_EQ(drawnFrom, static_cast<int>(std::ranges::count(c.definitions, '|')) + 1);
    }
}

TEST_F(DrillMeaningPicker, SingleMeaningIsTheWholeTextWithoutADraw) {
    bool drawn = false;
    // The picker would set the flag if it were called. The blanks at both ends must survive, since
    // the text is returned whole.
    EXPECT_EQ(drill::PickMeaningBySlotTable(" to subside ", [&](int) { return drawn = true, 1; }), " to subside ");
    EXPECT_FALSE(drawn);
}

TEST_F(DrillMeaningPicker, EveryMeaningComesUpOverManyPicks) {
    std::set<std::string> seen;
    // Uses the built-in random pick. With an even draw the chance that one of three meanings stays
    // away for 200 picks is far too small to make the test fail now and then.
    for (int i = 0; i < 200; ++i) seen.insert(drill::PickMeaningBySlotTable("keen|wise|smart"));
    EXPECT_EQ(seen, (std::set<std::string>{"keen", "wise", "smart"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(QuestionDraws, DrawsStayWithinTheirRanges) {
    std::set<int> positions;
    for (int i = 0; i < 300; ++i) {
        const int record = DrawRecord();
        ASSERT_GE(record, 1);
        ASSERT_LE(record, 350);
        positions.insert(DrawPosition(4));
    }
    // Comparing the whole set checks two things at once: no position outside 1 to 4, and none of
    // the four left out.
    EXPECT_EQ(positions, (std::set<int>{1, 2, 3, 4}));
}

// ---- the duplicate rule ------------------------------------------------------------

struct DuplicateCase {
    const char* name;
    std::vector<double> choiceEntries;  // slot 0 unused
    // The slot being filled; the slots before it hold the records already chosen.
    int choice;
    // Decides the rule: when choice equals this number, the last slot is being filled and the
    // redraws go on until the record differs.
    int choices;
    std::vector<int> draws;  // in the order they come, as within one clock tick
    int record;
};

TEST(ChoiceDuplicates, RedrawnOncePerSlotAndTheLastUntilItDiffers) {
    // In the fourth case 5 meets slot 1, the redrawn 7 meets slot 2, and 9 is kept. In the fifth,
    // 7 passes slot 1 and meets slot 2, and the redrawn 5 is kept although slot 1 holds it,
    // because the comparison only moves forward. So even the last choice can repeat an earlier
    // one.
    const std::vector<DuplicateCase> cases = {
        {"first choice compares with nothing", {0, 0, 0}, 1, 3, {5}, 5},
        {"a middle choice keeps its second draw", {0, 5, 0, 0}, 2, 3, {5, 5}, 5},
        {"the last choice starts afresh", {0, 5, 7, 0}, 3, 3, {5, 5, 7, 9}, 9},
        {"the redraw meets a later slot", {0, 5, 7, 0}, 3, 3, {5, 7, 9}, 9},
        {"earlier slots are not compared again", {0, 5, 7, 0}, 3, 3, {7, 5}, 5},
        {"the test word's slot counts too", {0, 12, 0, 0}, 2, 2, {12, 12, 12, 3}, 3},
    };
    for (const DuplicateCase& c : cases) {
        size_t next = 0;
        // Once the list is used up the draw gives -1, so a draw too many shows as a wrong record,
        // and a draw too few as a wrong count below.
        const int record = drill::DrawChoiceRecord(c.choiceEntries, c.choice, c.choices,
                                                   [&] { return next < c.draws.size() ? c.draws[next++] : -1; });
        EXPECT_EQ(record, c.record) << c.name;
        EXPECT_EQ(next, c.draws.size()) << c.name;
    }
}

// ---- composing from a bank ---------------------------------------------------------

std::string HeadwordOf(long record) { return "WORD" + std::to_string(record) + " (w|" + std::to_string(record) + ")"; }
// The number in each text tells which record it was read from. The headword has a '|' of its own,
// which must come back unsplit, while this text has none and counts as a single meaning.
std::string MeaningOf(long record) { return "sense " + std::to_string(record); }

// Composes questions from real bank files written by the test itself, with the session and
// progress that a drill would carry from question to question.
class QuestionFromBank : public ProgramFolder {
protected:
    // A bank of `records` entries of one meaning each, all files closed after.
    static void WriteBank(int records, const std::string& definitions = {}) {
        OpenFile(kBankTextName, FileMode::Binary, kBankTextChannel);
        OpenFile(kBankIndexName, FileMode::Random, kBankIndexChannel, kIndexRecordLength);
        // File positions count from 1, and the index records below are numbered from 1 as well.
        long position = 1;
        for (long n = 1; n <= records; ++n) {
            const WordEntry entry{HeadwordOf(n), definitions.empty() ? MeaningOf(n) : definitions};
            const BankIndexRecord place = PlaceBankEntry(position, entry);
            WriteBankTexts(place, entry);
            WriteIndexRecord(n, place);
            // The entries lie back to back: the next one starts right after this one's
            // definitions, so the places must be worked out in record order.
            position = place.defStart + place.defLength;
        }
        // The code under test opens the bank itself, and the checks later expect channel 1 to be
        // free.
        CloseAllFiles();
    }

    void StartQuestion(int16_t question, int16_t words = 10, int16_t choices = 4) {
        session.settings = {words, choices, 200};
        // Sizes the tables from the settings, so it must follow them. Values a test wants in the
        // tables are set after this call.
        SizeDrillTables(progress, session.settings);
        progress.questionNumber = question;
    }

    static long Record(double entry) { return static_cast<long>(entry); }

    // Every choice shows its record's meaning when the bank holds the record.
    void ExpectChoicesFromBank(int bankRecords) {
        // Needs 6 in this question's text length before composing, because the last sum checks
        // that the meanings' lengths are added to it and do not replace it.
        const int q = progress.questionNumber;
        double total = 0;
        for (int k = 1; k <= session.settings.choices; ++k) {
            const long record = Record(progress.choiceEntries[k]);
            // A failed assertion here leaves only this helper; the calling test goes on.
            ASSERT_GE(record, 1);
            ASSERT_LE(record, 350);
            // Draws run to 350 however short the bank is, so a record past its end is a normal
            // case and must give an empty text.
            const std::string expected = record <= bankRecords ? MeaningOf(record) : "";
            EXPECT_EQ(progress.definitionTexts[k], expected) << "choice " << k;
            total += static_cast<double>(expected.size());
        }
        const long correct = Record(progress.correctRecord);
        EXPECT_EQ(progress.correctRecord, progress.choiceEntries[progress.correctPosition]);
        EXPECT_EQ(progress.headwords[q], correct <= bankRecords ? HeadwordOf(correct) : "");
        EXPECT_EQ(progress.textLengths[q], 6 + total);  // added to what was there
        EXPECT_EQ(FreeChannel(), 1);                    // no file left open
    }

    SessionState session;
    DrillProgress progress;
};

TEST_F(QuestionFromBank, ReadEntryReadsBothTextsOrOnlyTheDefinitions) {
    WriteBank(350);
    const WordEntry full = ReadEntry(350, true);
    EXPECT_EQ(full.headword, HeadwordOf(350));
    EXPECT_EQ(full.definitions, MeaningOf(350));
    // Without the headword asked for, that field stays empty while the definitions are still read.
    const WordEntry definitionsOnly = ReadEntry(2, false);
    EXPECT_EQ(definitionsOnly.headword, "");
    EXPECT_EQ(definitionsOnly.definitions, MeaningOf(2));
    EXPECT_EQ(FreeChannel(), 1);
}

TEST_F(QuestionFromBank, FreshWordFillsEveryChoice) {
    WriteBank(350);
    StartQuestion(3);
    progress.textLengths[3] = 6;
    ComposeQuestion(session, progress);
    EXPECT_EQ(progress.repeatFlag, 0);
    EXPECT_GE(progress.correctPosition, 1);
    EXPECT_LE(progress.correctPosition, 4);
    ExpectChoicesFromBank(350);
}

TEST_F(QuestionFromBank, MissedWordComesBackAsTheTestWord) {
    WriteBank(350);
    StartQuestion(10);
    // A record number here makes question 10 ask that word again instead of a fresh one.
    progress.missedWords[10] = 77;
    // Cleared so that the 4 expected below can only have been set by composing the question.
    progress.repeatFlag = 0;
    progress.textLengths[10] = 6;
    ComposeQuestion(session, progress);
    EXPECT_EQ(progress.repeatFlag, 4);
    EXPECT_EQ(progress.correctRecord, 77);
    EXPECT_EQ(progress.headwords[10], HeadwordOf(77));
    EXPECT_EQ(progress.definitionTexts[progress.correctPosition], MeaningOf(77));
    ExpectChoicesFromBank(350);
}

TEST_F(QuestionFromBank, ReviewDrillAsksTheWordsToReviewFirstAsNewWords) {
    WriteBank(350);
    // An older version's list, newest miss first: taken in, the longest missed is the most overdue.
    std::ofstream("Usr12345.RVW", std::ios::binary)
        << "77\t2\t0\t03-22-2026 09:00\t" << HeadwordOf(77) << "\t" << MeaningOf(77) << "\r\n"
        << "12\t1\t1\t03-20-2026 18:30\t" << HeadwordOf(12) << "\t" << MeaningOf(12) << "\r\n";
    // The review list written above goes with this history file: the same name with another
    // ending.
    session.historyFileName = "Usr12345.PTS";
    session.reviewDrillNext = true;
    StartQuestion(1, 4);
    PrepareReviewDrill(session, progress);
    EXPECT_FALSE(session.reviewDrillNext) << "one review drill per request";
    // Slot 0 is unused. Record 12 was missed on the 20th and 77 on the 22nd, so 12 comes first
    // although the file lists it second; a 0 leaves the question to a random draw.
    EXPECT_EQ(progress.reviewWords, (std::vector<double>{0, 12, 77, 0, 0})) << "the rest drawn at random";

    const long asked[] = {12, 77};
    for (int16_t q = 1; q <= 2; ++q) {
        progress.questionNumber = q;
        progress.textLengths[static_cast<size_t>(q)] = 6;
        ComposeQuestion(session, progress);
        EXPECT_EQ(progress.repeatFlag, 0) << "asked like a new word, its answer not marked";
        EXPECT_EQ(Record(progress.correctRecord), asked[q - 1]);
        EXPECT_EQ(progress.headwords[static_cast<size_t>(q)], HeadwordOf(asked[q - 1]));
        ExpectChoicesFromBank(350);
    }
    // A word missed earlier in the review drill comes back as always.
    progress.missedWords[2] = 200;
    progress.questionNumber = 2;
    // Question 2 still has 77 as its review word, so this shows that a word missed in the drill
    // goes before the review list.
    ComposeQuestion(session, progress);
    EXPECT_EQ(progress.repeatFlag, 4);
    EXPECT_EQ(Record(progress.correctRecord), 200);

    // The next drill is an ordinary one again.
    PrepareReviewDrill(session, progress);
    // The request was used up by the first call, so the second one must also clear the words left
    // from the review drill.
    EXPECT_EQ(progress.reviewWords, (std::vector<double>(5, 0)));
}

TEST_F(QuestionFromBank, ShortOrMissingBankLeavesTheFailedStepsEmpty) {
    // First a bank of 20 entries, where most draws fall past the end, then no bank files at all.
    for (int records : {20, 0}) {
        if (records > 0) WriteBank(records);
        StartQuestion(1);
        progress.textLengths[1] = 6;
        // Old text in every slot: a failed read must empty its slot, or the previous question's
        // meaning would show as a choice.
        progress.definitionTexts.assign(kDefinitionSlots + 1, "left over");
        ComposeQuestion(session, progress);
        ExpectChoicesFromBank(records);
        // Takes the bank away for the second round; removing a file that is not there does no
        // harm.
        std::filesystem::remove(kBankTextName);
        std::filesystem::remove(kBankIndexName);
    }
}

TEST_F(QuestionFromBank, MoreMeaningsThanTheTableHoldsDoNotStopTheQuestion) {
    WriteBank(350, "m1|m2|m3|m4|m5|m6|m7|m8|m9|m10|m11|m12");
    // Ten choices give ten picks from twelve meanings, so a pick beyond the table is likely in
    // each run.
    StartQuestion(1, 10, 10);
    ComposeQuestion(session, progress);
    // Meanings 11 and 12 lie beyond the table and read empty.
    const std::set<std::string> possible = {"", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10"};
    for (int k = 1; k <= 10; ++k)
        EXPECT_TRUE(possible.contains(progress.definitionTexts[k])) << progress.definitionTexts[k];
}

TEST_F(QuestionFromBank, AListDrillsItsOwnWordsAndFillsShortChoicesFromTheBank) {
    WriteBank(350);
    // The sizes lie around the four choices: one word, one too few, just enough, and more than
    // needed.
    for (const size_t listed : {1u, 3u, 4u, 12u}) {
        SCOPED_TRACE(listed);
        session.wordListEntries.clear();
        for (size_t i = 0; i < listed; ++i) {
            session.wordListEntries.push_back({"LISTED" + std::to_string(i), "own " + std::to_string(i)});
        }
        for (int16_t q = 1; q <= 5; ++q) {
            StartQuestion(q, 5, 4);
            ComposeQuestion(session, progress);
            // List records are numbered on from kFirstListRecord, so subtracting it gives the
            // word's index in the list, from 0.
            const size_t testWord = static_cast<size_t>(progress.correctRecord - kFirstListRecord);
            ASSERT_LT(testWord, listed) << "the test word is the list's";
            EXPECT_EQ(progress.headwords[static_cast<size_t>(q)], "LISTED" + std::to_string(testWord));
            size_t fromList = 0;
            for (int k = 1; k <= 4; ++k) {
                const double record = progress.choiceEntries[k];
                if (IsListRecord(record)) {
                    ++fromList;
                    EXPECT_EQ(progress.definitionTexts[k], "own " + std::to_string(Record(record - kFirstListRecord)));
                } else {
                    EXPECT_LE(record, 350);
                    EXPECT_EQ(progress.definitionTexts[k], MeaningOf(Record(record)));
                }
            }
            // Only the choices the list cannot fill come from the bank.
            EXPECT_EQ(fromList, std::min<size_t>(listed, 4));
            // Slots 1 to 4 only; the end of the range, slot 5, is not included. A set drops
            // repeats, so four values left means four different choices.
            const std::set<double> distinct(progress.choiceEntries.begin() + 1, progress.choiceEntries.begin() + 5);
            EXPECT_EQ(distinct.size(), 4u) << "no choice repeats another";
            SleepSeconds(1);
        }
    }
}

TEST_F(QuestionFromBank, QuestionBeyondTheTablesIsSkippedNotACrash) {
    WriteBank(350);
    StartQuestion(12);  // tables for 10 words
    ComposeQuestion(session, progress);
    // Ten words take eleven slots, with slot 0 unused. The size shows the table was not grown for
    // question 12, and the zero sum below that no other question's length was touched.
    EXPECT_EQ(progress.headwords.size(), 11u);
    EXPECT_EQ(std::accumulate(progress.textLengths.begin(), progress.textLengths.end(), 0.0), 0);
    // Only the per-question entries are skipped; the choices and their meanings are still
    // composed.
    EXPECT_EQ(progress.definitionTexts[progress.correctPosition], MeaningOf(Record(progress.correctRecord)));

    DrillProgress unsized;  // no tables at all
    unsized.questionNumber = 1;
    ComposeQuestion(session, unsized);
    // Even with every table empty the draw of the test word takes place.
    EXPECT_GE(unsized.correctRecord, 1);
}

}  // namespace
}  // namespace tarvelin
