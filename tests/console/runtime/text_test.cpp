// SPDX-License-Identifier: GPL-3.0-or-later
// The text helpers: blanks trimmed, and case changes that leave code page 437's
// letters above 127 as they are.
#include <gtest/gtest.h>

#include <string>

#include "console/text.h"

namespace tarvelin {
namespace {

TEST(Text, TrimmedTakesOnlyTheBlanksAtTheEnds) {
    struct Case {
        const char* text;
        const char* blanks;
        const char* trimmed;
    };
    const Case cases[] = {
        {"  a b  ", " ", "a b"},      {"", " ", ""},   {"    ", " ", ""}, {"\tword ", " ", "\tword"},
        {"\tword \t", " \t", "word"}, {"x", " ", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Trimmed(c.text, c.blanks), c.trimmed) << '"' << c.text << '"';
}

TEST(Text, CaseChangesTouchOnlyTheLettersAToZ) {
    const std::string mixed = "Usr10001.pts \x81\x9A\xE1 Zz@[`{";
    EXPECT_EQ(UpperCase(mixed), "USR10001.PTS \x81\x9A\xE1 ZZ@[`{");
    EXPECT_EQ(Lowered(mixed), "usr10001.pts \x81\x9A\xE1 zz@[`{");
}

}  // namespace
}  // namespace tarvelin
