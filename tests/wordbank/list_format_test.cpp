// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped word lists, as the builders compile them in: the format their
// rows must keep and the sizes the bank's positions depend on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "wordbank/source_rows.h"
#include "wordbank/word_lists.h"

namespace tarvelin {
namespace {

// Splits the compiled-in word lists into rows, parses them with ParseSourceRow and holds the
// results to fixed shapes, counts and sizes. The parameterised tests run once for each entry of
// kLists, which supplies the expected figures; the later tests treat one list by itself or both
// together. Each test fetches its list afresh, so none depends on another having run. A row ends
// at a newline, and a newline at the very end adds no empty row.
std::vector<std::string> Rows(std::string_view list) {
    std::vector<std::string> rows;
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find('\n', at);
        if (end == std::string_view::npos) end = list.size();
        rows.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    return rows;
}

// Commas that separate fields, that is, outside double quotes.
int FieldSeparators(const std::string& row) {
    // For `A,"b, c",7` this gives 2: the comma inside the quotes is passed over. A doubled quote
    // flips the state twice and so leaves it as it was.
    int commas = 0;
    bool quoted = false;
    for (char c : row) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) ++commas;
    }
    return commas;
}

// Starts with one meaning, so n bars give n + 1: "a||b" gives "a", "" and "b". Empty pieces are
// kept so that TextsKeepTheirLimits can report them.
std::vector<std::string> Meanings(const std::string& definitions) {
    std::vector<std::string> meanings(1);
    for (char c : definitions) {
        if (c == '|') {
            meanings.emplace_back();
        } else {
            meanings.back() += c;
        }
    }
    return meanings;
}

// The word itself: the headword up to its parenthesis.
std::string Word(const std::string& headword) { return headword.substr(0, headword.find(" (")); }

struct ListCase {
    const char* name;
    std::string_view (*list)();
    bool hasHeaderRow;
    // Numbers run on from here without gaps: 267 entries from 101 end at 367, 84 from 901 at 984.
    int firstNumber;
    int entries;
    size_t entryBytes;  // headwords and definitions of the entries together
};

// GoogleTest finds this through the argument's namespace; without it a failing case would be shown
// as raw bytes.
void PrintTo(const ListCase& list, std::ostream* out) { *out << list.name; }

// The header row test adds up elements 0 and 1 by index, so a further list would be missing from
// its sum.
const ListCase kLists[] = {
    {"test words", TestWordList, true, 101, 267, 16311},
    {"word parts", WordPartList, false, 901, 84, 4659},
};

class ShippedList : public ::testing::TestWithParam<ListCase> {
protected:
    // The entry rows, without header and closing row.
    std::vector<std::string> EntryRows() const {
        std::vector<std::string> rows = Rows(GetParam().list());
        rows.erase(rows.begin(), rows.begin() + (GetParam().hasHeaderRow ? 1 : 0));
        // Dropped unseen; the test of the closing row compares its text.
        rows.pop_back();
        return rows;
    }
};

TEST_P(ShippedList, IsPrintableAsciiInWholeLines) {
    std::string_view list = GetParam().list();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back(), '\n');
    for (size_t i = 0; i < list.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(list[i]);
        // Tabs and carriage returns fail too, so a list saved with CRLF line ends stops at its
        // first row.
        ASSERT_TRUE(c == '\n' || (c >= 32 && c <= 126)) << "byte " << int(c) << " at offset " << i;
    }
}

TEST_P(ShippedList, EndsWithTheClosingRowAndNumbersItsEntriesInOrder) {
    std::vector<std::string> all = Rows(GetParam().list());
    EXPECT_EQ(all.back(), "***,***,***");
    std::vector<std::string> rows = EntryRows();
    ASSERT_EQ(static_cast<int>(rows.size()), GetParam().entries);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(ParseSourceRow(rows[i]).number, GetParam().firstNumber + static_cast<int>(i)) << rows[i];
    }
}

TEST_P(ShippedList, RowsHaveThreeFieldsWithCommasOnlyInsideQuotes) {
    for (const std::string& row : EntryRows()) {
        EXPECT_EQ(FieldSeparators(row), 2) << row;
        SourceRow parsed = ParseSourceRow(row);
        EXPECT_FALSE(parsed.headword.empty()) << row;
        // No field leans on the parser's blank skipping or quote stripping to come out right.
        EXPECT_EQ(parsed.headword.front(), row.front()) << row;
        // Definitions with a comma must stand in quotes placed right against both separators.
        if (parsed.definitions.find(',') != std::string::npos) {
            EXPECT_NE(row.find(",\"" + parsed.definitions + "\","), std::string::npos) << row;
        }
    }
}

TEST_P(ShippedList, TextsKeepTheirLimits) {
    for (const std::string& row : EntryRows()) {
        SourceRow parsed = ParseSourceRow(row);
        EXPECT_LE(parsed.headword.size(), 57u) << row;
        EXPECT_LE(parsed.definitions.size(), 112u) << row;
        std::vector<std::string> meanings = Meanings(parsed.definitions);
        EXPECT_GE(meanings.size(), 1u) << row;
        EXPECT_LE(meanings.size(), 6u) << row;
        for (const std::string& meaning : meanings) {
            // Catches a leading, doubled or trailing bar as well as empty definitions.
            EXPECT_FALSE(meaning.empty()) << row;
            EXPECT_NE(meaning.front(), ' ') << row;
            EXPECT_NE(meaning.back(), ' ') << row;
        }
    }
}

// A text of 40 characters or more is shown on two rows, cut at its last blank
// at a position of at most 35.
TEST_P(ShippedList, LongTextsHaveABlankToSplitAt) {
    // One early blank is enough, so the first is looked up. find counts from 0, so below 35 means
    // positions 1 to 35; npos is far larger, so 40 characters without a blank fail.
    auto splittable = [](const std::string& text) { return text.size() < 40 || text.find(' ') < 35; };
    for (const std::string& row : EntryRows()) {
        SourceRow parsed = ParseSourceRow(row);
        for (const std::string& meaning : Meanings(parsed.definitions)) EXPECT_TRUE(splittable(meaning)) << row;
        EXPECT_TRUE(splittable(parsed.headword)) << row;
    }
}

TEST_P(ShippedList, EntriesTakeTheirShareOfTheBankText) {
    size_t bytes = 0;
    for (const std::string& row : EntryRows()) {
        SourceRow parsed = ParseSourceRow(row);
        // Bars count, separators and numbers do not: "ABATE (uh BATE)" with its three meanings
        // gives 15 + 32 = 47.
        bytes += parsed.headword.size() + parsed.definitions.size();
    }
    EXPECT_EQ(bytes, GetParam().entryBytes);
}

// Test names must be unique and free of blanks, so the name field cannot serve. The header flag
// tells two lists apart, but not three.
INSTANTIATE_TEST_SUITE_P(Lists, ShippedList, ::testing::ValuesIn(kLists),
                         [](const auto& listCase) { return listCase.param.hasHeaderRow ? "TestWords" : "WordParts"; });

TEST(ShippedLists, HeaderRowHoldsTheThirtyCharacterNotice) {
    std::vector<std::string> rows = Rows(TestWordList());
    SourceRow header = ParseSourceRow(rows.front());
    // 30 + 16,311 + 4,659 makes the 21,000 checked below, so a change in any part's length must be
    // balanced in another.
    EXPECT_EQ(header.headword.size(), 30u) << rows.front();
    EXPECT_EQ(header.definitions, "");
    EXPECT_EQ(header.number, 100);
    EXPECT_EQ(FieldSeparators(rows.front()), 2) << "a notice with a comma must be quoted";
    // Notice, test words and word parts end the bank text at 21,000 bytes.
    EXPECT_EQ(header.headword.size() + kLists[0].entryBytes + kLists[1].entryBytes, 21000u);
}

TEST(ShippedLists, NoWordTwice) {
    // Shared by both lists. For word parts the key is all the joined forms, such as "CAP * CAPT *
    // CEPT", so a single form found in two rows goes unnoticed.
    std::map<std::string, std::string> seen;
    for (const ListCase& list : kLists) {
        std::vector<std::string> rows = Rows(list.list());
        for (size_t i = list.hasHeaderRow ? 1 : 0; i + 1 < rows.size(); ++i) {
            std::string word = Word(ParseSourceRow(rows[i]).headword);
            // emplace leaves an existing key alone, so on a repeat `at` points to the earlier row.
            auto [at, fresh] = seen.emplace(word, rows[i]);
            EXPECT_TRUE(fresh) << rows[i] << " repeats " << at->second;
        }
    }
}

TEST(ShippedLists, TestWordsAreCapitalisedRespeltAndInAlphabeticalOrder) {
    // The word in capitals, its respelling with the stressed syllable in capitals.
    const std::regex shape(R"(([A-Z]+(?:[ '-][A-Z]+)*) \(([a-z]+ )*[A-Z]+( [a-zA-Z]+)*\))");
    std::vector<std::string> rows = Rows(TestWordList());
    std::string previous;
    for (size_t i = 1; i + 1 < rows.size(); ++i) {
        std::string headword = ParseSourceRow(rows[i]).headword;
        EXPECT_TRUE(std::regex_match(headword, shape)) << headword;
        std::string word = Word(headword);
        // Strict, so a repeated word fails as well. Bytes are compared: blank, apostrophe and
        // hyphen sort before letters.
        EXPECT_LT(previous, word) << "out of order: " << word;
        previous = word;
    }
    EXPECT_EQ(ParseSourceRow(rows[1]).headword, "ABATE (uh BATE)");
    EXPECT_EQ(ParseSourceRow(rows[1]).definitions, "to subside|to reduce|to diminish");
}

TEST(ShippedLists, WordPartsNameTheirFormsAndKind) {
    // Forms joined by " * ", then the kind: prefixes end and suffixes start with "-".
    const std::regex prefix(R"([A-Z]+- (\* [A-Z]+- )*\(Prefix\))");
    const std::regex suffix(R"(-[A-Z]+ (\* -[A-Z]+ )*\(Suffix\))");
    // The blank before the closing parenthesis is required even without an origin: "(Root )"
    // passes, "(Root)" does not.
    const std::regex root(R"([A-Z]+ (\* [A-Z]+ )*\(Root( from the (Latin|Greek) /[a-z]+)? \))");
    for (const std::string& row : Rows(WordPartList())) {
        if (row == "***,***,***") continue;
        std::string headword = ParseSourceRow(row).headword;
        EXPECT_TRUE(std::regex_match(headword, prefix) || std::regex_match(headword, suffix) ||
                    std::regex_match(headword, root))
            << headword;
    }
}

}  // namespace
}  // namespace tarvelin
