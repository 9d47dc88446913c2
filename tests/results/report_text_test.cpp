// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the reports: history files read as text up to a damaged line,
// percentages and dates, and CSV fields quoted as RFC 4180 has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/csv_text.h"
#include "results/history_text.h"

namespace tarvelin {
namespace {

TEST(HistoryText, DrillsAreReadUpToTheFirstLineThatCannotBe) {
    const std::string good = "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,120,96\r\n";
    // Lines count from 1, and a damagedLine of 0 stands for no damage. drills counts the lines
    // before the damage alone: in the case with 40000 a good line follows the bad one, and the
    // count is still 1.
    const struct {
        const char* what;
        std::string text;
        size_t drills;
        int damagedLine;
        const char* damage;
    } cases[] = {
        {"an empty file", "", 0, 0, ""},
        {"two lines", good + good, 2, 0, ""},
        {"a last line without its line end", good + "\"B\",\"01-02-26\",\"09:00\",1,2,20,2,0", 2, 0, ""},
        {"a number out of range", good + "\"B\",\"01-02-26\",\"09:00\",1,2,40000,2,0\r\n" + good, 1, 2,
         "a number is missing or out of range"},
        {"a line cut short", good + "\"B\",\"01-02-26\"\r\n", 1, 2, "it is cut short"},
        {"NUL bytes", good + std::string(8, '\0') + "\r\n", 1, 2, "it holds NUL bytes"},
        {"an open quote", "\"B,01-02-26\r\n", 0, 1, "a quote is not closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HistoryText history = ReadHistoryText(c.text);
        EXPECT_EQ(history.drills.size(), c.drills);
        EXPECT_EQ(history.damagedLine, c.damagedLine);
        EXPECT_EQ(history.damage, c.damage);
    }
    const StoredDrill drill = ReadHistoryText(good).drills.at(0);
    EXPECT_EQ(drill.userName, "ANN LEE");
    EXPECT_EQ(drill.perfectScore, 120);
    // 96 of a possible 120 is 80 percent. A perfect score of 0 cannot be divided by, and -1 marks
    // that case.
    EXPECT_EQ(DrillPercentage(drill), 80);
    EXPECT_EQ(DrillPercentage({"A", "", "", 1, 2, 20, 0, 0}), -1) << "no perfect score, no percentage";
}

TEST(HistoryText, DatesBecomeIsoDates) {
    // The two-digit year gets its century from its value: 94 becomes 1994 and 26 becomes 2026.
    EXPECT_EQ(IsoDate("03-15-94"), "1994-03-15");
    EXPECT_EQ(IsoDate("01-02-26"), "2026-01-02");
    EXPECT_EQ(IsoDate("1-2-26"), "1-2-26") << "no such date: as it is";
}

TEST(CsvText, FieldsAreQuotedOnlyWhereTheyMustBe) {
    EXPECT_EQ(CsvRow({"plain", "", "with space"}), "plain,,with space\r\n");
    // A comma, a quote, an LF or a CR puts quotes round the field, and a quote inside it is
    // doubled, so the two in the second field are written as four within the outer pair. Spaces
    // and empty fields need none.
    EXPECT_EQ(CsvRow({"a,b", "say \"hi\"", "two\nlines", "cr\r"}),
              "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\"\r\n");
}

}  // namespace
}  // namespace tarvelin
