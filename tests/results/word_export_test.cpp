// SPDX-License-Identifier: GPL-3.0-or-later
// The export of a user's words: every word of the bank taken out as a flashcard
// import and read back as a word list, losing nothing; the history as CSV.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/text.h"
#include "results/word_export.h"
#include "wordbank/source_rows.h"
#include "wordbank/word_lists.h"
#include "wordlists/word_list.h"

namespace tarvelin {
namespace {

// The bank's headword with the blanks inside its parentheses trimmed, and its
// meanings trimmed: the form a list keeps.
WordEntry AsAList(const SourceRow& row) {
    // The first " (" opens the part in parentheses and the last ")" closes it. "AB ( x )" gives
    // open 2 and close 7, so three characters from position 4 are trimmed and the result is "AB
    // (x)".
    const size_t open = row.headword.find(" (");
    const size_t close = row.headword.rfind(')');
    const std::string headword =
        Trimmed(row.headword.substr(0, open)) + " (" + Trimmed(row.headword.substr(open + 2, close - open - 2)) + ")";
    std::string definitions;
    // After the last bar the count npos - start runs past the text and substr stops at its end.
    // The break must come before start moves on, since npos + 1 wraps to 0 and the loop would
    // begin again.
    for (size_t start = 0;;) {
        const size_t bar = row.definitions.find('|', start);
        definitions += (definitions.empty() ? "" : "|") + Trimmed(row.definitions.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return {headword, definitions};
}

TEST(WordExport, EveryWordOfTheBankComesBackFromItsFlashcardsAsItWas) {
    WordMemory memory;
    std::vector<WordEntry> expected;
    for (const std::string_view list : {TestWordList(), WordPartList()}) {
        SourceListReader reader{list};
        for (SourceRow row = ReadSourceRow(reader); !row.headword.empty(); row = ReadSourceRow(reader)) {
            if (row.number < 101 || row.number > 1151) continue;  // the header and closing rows
            RememberedWord word;
            // Records run from 1 without gaps, and each word is pushed together with its expected
            // entry, because the comparison at the end goes by position.
            word.record = static_cast<long>(memory.words.size()) + 1;
            word.headword = row.headword;
            word.lastReviewDay = 20000;
            word.state = {30, 5};
            word.lapses = static_cast<int>(word.record % 3);
            memory.words.push_back(word);
            expected.push_back(AsAList(row));
        }
    }
    // Without this floor a reader that stopped at once would leave both lists empty and the
    // comparison would pass on nothing.
    ASSERT_GT(memory.words.size(), 350u);
    const std::string flashcards = WordsForFlashcards(memory, 20001);
    EXPECT_EQ(flashcards.rfind("#separator:tab\n#html:false\n#columns:Front\tBack\tPronunciation\tMissed\n", 0), 0u);
    EXPECT_NE(flashcards.find("\nABATE\tto subside | to reduce | to diminish\tuh BATE\t"), std::string::npos);

    const WordList back = ReadWordList("export", flashcards, {});
    EXPECT_TRUE(back.faults.empty()) << WordListLog(back);
    ASSERT_EQ(back.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(back.entries[i].headword, expected[i].headword);
        EXPECT_EQ(back.entries[i].definitions, expected[i].definitions) << expected[i].headword;
    }
}

TEST(WordExport, TheHistoryGoesOutAsCsvAndTheFileNamesCarryTheUserAndTheDate) {
    // The first line gives 96 of 120, so 80 percent. The second has a perfect score of 0, so its
    // percentage stays empty instead of being divided out. The third is no history line and gets
    // no row.
    const std::string csv = HistoryAsCsv(
        "\"ANN LEE\",\"03-15-26\",\"14:07\",20,4,150,120,96\r\n\"ANN "
        "LEE\",\"03-16-26\",\"09:05\",5,2,100,0,0\r\nbad\r\n");
    EXPECT_EQ(csv,
              "date,time,words,choices,reading speed,perfect score,score,percentage\r\n"
              "2026-03-15,14:07,20,4,150,120,96,80\r\n"
              "2026-03-16,09:05,5,2,100,0,0,\r\n");
    EXPECT_EQ(ExportBaseName("ANN LEE", "2026-03-15"), "ANN_LEE-2026-03-15");
    EXPECT_EQ(ExportBaseName("", "2026-03-15"), "NO_NAME-2026-03-15");
}

}  // namespace
}  // namespace tarvelin
