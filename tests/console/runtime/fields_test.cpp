// SPDX-License-Identifier: GPL-3.0-or-later
// Sequential fields: what ReadField takes from a line, and the lines WriteFields makes.
#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "tests/console/scratch_folder.h"

namespace tarvelin {
namespace {

using Fields = ScratchFolderConsole;

constexpr FieldKind T = FieldKind::Text;
constexpr FieldKind N = FieldKind::Number;

// One expected read. Only the member that belongs to the kind is compared, and neither is when an
// error is expected, so the helpers below fill the rest with empty or zero values.
struct Expected {
    FieldKind kind;
    std::string text;  // a text field's text
    double number;     // a number field's value
    int error;         // the error the read raises, 0 for none
};

Expected Text(std::string text) { return {T, std::move(text), 0, 0}; }
Expected Num(double number) { return {N, "", number, 0}; }
Expected Fails(FieldKind kind, int error) { return {kind, "", 0, error}; }

TEST_F(Fields, ReadFieldFollowsTheRulesOfASequentialFile) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Expected> reads;
        bool endAfter;  // EndOfFile after the reads
    };
    const std::string longText(300, 'x');
    const std::vector<Case> cases = {
        {"a quoted comma, then a number",
         "\"to subside, to reduce\",5\r\n",
         {Text("to subside, to reduce"), Num(5)},
         true},
        {"blanks around a quoted text", "  \"ANN LEE\"   ,\"03-15-94\"\r\n", {Text("ANN LEE"), Text("03-15-94")}, true},
        {"text after the closing quote is passed over", "\"abc\"xyz,7\r\n", {Text("abc"), Num(7)}, true},
        {"bare LF ends a line", "abc\n5\n", {Text("abc"), Num(5)}, true},
        {"bare CR ends a line", "abc\r5\r", {Text("abc"), Num(5)}, true},
        {"CR LF is one line end", "a\r\n\r\nb", {Text("a"), Text(""), Text("b")}, true},
        {"a number ends at a blank", "12 34 ,5\r\n", {Num(12), Num(34), Num(5)}, true},
        {"a text keeps its inner blanks", "ANN      PTS        0 x\r\n", {Text("ANN      PTS        0 x")}, true},
        {"empty fields", ",\r\n", {Text(""), Text("")}, true},
        {"signs and fractions", "-3,2.5,+4\r\n", {Num(-3), Num(2.5), Num(4)}, true},
        {"an empty number field is zero", ",1\r\n", {Num(0), Num(1)}, true},
        {"reading past the end", "5", {Num(5), Fails(N, 62)}, true},
        {"only blanks left", "5\r\n   ", {Num(5), Fails(T, 62)}, true},
        {"a word where a number belongs", "NO_NAME,1\r\n", {Fails(N, 13), Num(1)}, true},
        {"at most 255 characters, the rest of the field passed over",
         longText + ",7\r\n",
         {Text(std::string(255, 'x')), Num(7)},
         true},
        {"a quoted text without its closing quote", "\"open", {Text("open")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("fields.txt", c.bytes);
        OpenFile("fields.txt", FileMode::Input, 1);
        // The kind asked for decides where a field ends. A number stops at a blank, so "12 34 ,5"
        // gives three numbers, while a text runs on to the comma or line end and keeps its inner
        // blanks.
        for (const Expected& e : c.reads) {
            Field got;
            EXPECT_EQ(ErrorOf([&] { got = ReadField(1, e.kind); }), e.error);
            // A failed read has no value to compare, but the loop goes on: after the 13 for
            // NO_NAME the next read must give 1, which shows that the bad field and its comma were
            // consumed.
            if (e.error != 0) continue;
            if (e.kind == T) {
                EXPECT_EQ(got.text, e.text);
            } else {
                EXPECT_DOUBLE_EQ(got.number, e.number);
            }
        }
        EXPECT_EQ(EndOfFile(1), c.endAfter);
        CloseFile(1);
    }
}

TEST_F(Fields, WriteFieldsQuotesTextsAndWritesPlainNumbers) {
    OpenFile("Usr12345.PTS", FileMode::Output, 1);
    WriteFields(1, {"ANN LEE", "03-15-94", "14:07", 20, 4, 150, 120, 96});
    // Mixes int, long and double values with a text. Texts gain quotes, numbers stand bare with no
    // blank around them, and 5000L loses its type on the way to the file.
    WriteFields(1, {"NO_NAME", 0, -12, 5000L, 2.5});
    CloseFile(1);
    EXPECT_EQ(Bytes("Usr12345.PTS"),
              "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,120,96\r\n"
              "\"NO_NAME\",0,-12,5000,2.5\r\n");
}

TEST_F(Fields, AppendedRecordsReadBackFieldByField) {
    Put("usr20000.pts", "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,120,96\r\n");
    // The name differs in case from the file just put there. Were a second file made for it, the
    // read through channel 2 would find one record instead of two.
    OpenFile("USR20000.PTS", FileMode::Append, 1);
    WriteFields(1, {"ANN LEE", "03-07-26", "09:05", 100, 10, 500, 5000, 0});
    CloseFile(1);

    OpenFile("usr20000.pts", FileMode::Input, 2);
    std::vector<std::string> texts;
    std::vector<double> numbers;
    int records = 0;
    // The end must be seen right after the eighth field of the last record, line end included.
    // Otherwise a third pass would start and its first read would raise 62.
    while (!EndOfFile(2)) {
        ++records;
        // Nothing in the file marks a field's kind for this loop, so the reads must follow the
        // order written: three texts, then five numbers.
        for (int i = 0; i < 3; ++i) texts.push_back(ReadField(2, T).text);
        for (int i = 0; i < 5; ++i) numbers.push_back(ReadField(2, N).number);
    }
    EXPECT_EQ(records, 2);
    EXPECT_EQ(texts, (std::vector<std::string>{"ANN LEE", "03-15-94", "14:07", "ANN LEE", "03-07-26", "09:05"}));
    // Exact comparison of doubles holds here because these are small whole numbers, which a double
    // stores without rounding.
    EXPECT_EQ(numbers, (std::vector<double>{20, 4, 150, 120, 96, 100, 10, 500, 5000, 0}));
}

}  // namespace
}  // namespace tarvelin
