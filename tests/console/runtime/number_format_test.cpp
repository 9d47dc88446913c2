// SPDX-License-Identifier: GPL-3.0-or-later
// The plain number format and templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "operation.h"
#include "screen_internal.h"
#include "tests/console/sim_fixture.h"

namespace tarvelin {
namespace {

// The text PrintWithTemplate would print, as one operation (its errors raised).
std::string TemplateText(std::string_view pattern, std::initializer_list<Value> values) {
    // When formatting fails, the caller gets an empty string and the error number is added to
    // errors.
    return RunOperation([&] { return FormatTemplate(pattern, values); });
}

using NumberFormat = ErrorRecordingConsole;

TEST_F(NumberFormat, PlainFormatHasASignPlaceAndAtMostSevenSignificantDigits) {
    struct Case {
        Number number;
        const char* text;
    };
    // Rounding to seven digits comes before the choice of form: 9999999.6 becomes 10000000, which
    // has eight digits and so takes an exponent. Whole numbers given as integers are written in
    // full, as 3000000000 shows, while the floating 12345678.0 is not. Negative zero loses its
    // sign.
    const Case cases[] = {
        {0, " 0"},
        {-3, "-3"},
        {5, " 5"},
        {1234567, " 1234567"},
        {3000000000LL, " 3000000000"},
        {100.0, " 100"},
        {2.5, " 2.5"},
        {0.5, " .5"},
        {-0.25, "-.25"},
        {-0.0, " 0"},
        {1.0 / 3, " .3333333"},
        {2.0 / 3, " .6666667"},
        {123.456789, " 123.4568"},
        {1234567.8, " 1234568"},
        {9999999.6, " 1E+07"},
        {12345678.0, " 1.234568E+07"},
        {1.0 / 30, " 3.333333E-02"},
        {0.001, " .001"},
        {-1.5e-10, "-1.5E-10"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText(c.number), c.text) << c.number.value;
}

TEST_F(NumberFormat, PrintNumberAddsOneBlank) {
    PrintNumber(5);
    PrintNumber(-12, LineEnd::Yes);
    PrintNumber(0.75);
    EXPECT_EQ(RowText(1).substr(0, 10), " 5 -12    ");
    EXPECT_EQ(RowText(2).substr(0, 6), " .75  ");
}

TEST_F(NumberFormat, Templates) {
    struct Case {
        const char* pattern;
        std::vector<Value> values;
        const char* text;
    };
    // A number too wide for its field is printed whole after a percent sign, and a minus uses up
    // one digit place, so -12 overflows two places. Halves go to the even neighbour: 2.5 gives 2
    // and 3.5 gives 4. A text field is as wide as its backslashes and the blanks between them, and
    // a backslash without a partner is plain text. Values left over start the pattern again, while
    // missing ones end the output at the first field without a value.
    const Case cases[] = {
        {"###", {1234}, "%1234"},
        {"##,###", {21000}, "21,000"},
        {"#,###", {1234}, "1,234"},
        {"#,###", {56}, "   56"},
        {"#,###", {12345}, "%12,345"},
        {"##,###,###", {1234567}, " 1,234,567"},
        {"###%", {45}, " 45%"},
        {"##", {-5}, "-5"},
        {"##", {-12}, "%-12"},
        {"###", {2.5}, "  2"},
        {"###", {3.5}, "  4"},
        {"###", {-0.4}, "  0"},
        {"#####", {0}, "    0"},
        {" ## ", {7}, "  7 "},
        {"##,", {5}, " 5,"},
        {" A Perfect Score Is #,### Points", {2500}, " A Perfect Score Is 2,500 Points"},
        {" ###% of Cumulative Possible Pts ", {87}, "  87% of Cumulative Possible Pts "},
        {"##,###    #,###   ###% ", {12345, 678, 99}, "12,345      678    99% "},
        {"\\   \\", {"abcdefg"}, "abcde"},
        {"\\   \\", {"ab"}, "ab   "},
        {"\\\\", {"xyz"}, "xy"},
        {"\\ \\ ##", {"abc", 7}, "abc  7"},
        {"a\\b ##", {3}, "a\\b  3"},
        {"## and ##", {1}, " 1 and "},
        {"##", {1, 2}, " 1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string text;
        // An initializer list cannot be built from a vector at run time, so each count is spelled
        // out. A case must hold one to three values: the default branch reads exactly three.
        switch (c.values.size()) {
            case 1: text = TemplateText(c.pattern, {c.values[0]}); break;
            case 2: text = TemplateText(c.pattern, {c.values[0], c.values[1]}); break;
            default: text = TemplateText(c.pattern, {c.values[0], c.values[1], c.values[2]}); break;
        }
        EXPECT_EQ(text, c.text);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(NumberFormat, AValueOfTheWrongKindFails) {
    EXPECT_EQ(TemplateText("##", {"text"}), "");
    EXPECT_EQ(TemplateText("\\ \\", {5}), "");
    // A pattern without any field has no place for the value, which fails like a value of the
    // wrong kind.
    EXPECT_EQ(TemplateText("no fields", {1}), "");
    PrintWithTemplate("##", {"text"});
    EXPECT_EQ(errors, (std::vector<int>{5, 5, 5, 5}));
    EXPECT_EQ(RowText(1), std::string(80, ' ')) << "a failed template prints nothing";
}

TEST_F(NumberFormat, ATemplateResultIsOneItem) {
    // Columns 77 to 80 leave four places for the five characters of 1,234. The result moves to the
    // next row whole instead of being split, and the line end then puts the cursor on row 3.
    Locate(1, 77);
    PrintWithTemplate("#,###", {1234}, LineEnd::Yes);
    EXPECT_EQ(RowText(1).substr(76), "    ");
    EXPECT_EQ(RowText(2).substr(0, 6), "1,234 ");
    EXPECT_EQ(CursorRow(), 3);
}

}  // namespace
}  // namespace tarvelin
