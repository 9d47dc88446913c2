// SPDX-License-Identifier: GPL-3.0-or-later
// The bank's respellings as speech phonemes: a table of conversions, and the
// whole bank read by the speech engine itself, its stress against ours.
#include "wordbank/respelling.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "console/text.h"
#include "wordbank/source_rows.h"
#include "wordbank/word_lists.h"
#include "tests/shell_output.h"

namespace tarvelin {
namespace {

TEST(RespellingPhonemes, SyllablesBecomePhonemesWithTheStressTheBankGives) {
    const struct {
        const char* respelling;
        const char* phonemes;
    } cases[] = {
        {"uh BATE", "@'beIt"},             // a silent e makes the vowel long
        {"AK ruh moh nee", "'akr@moUni"},  // unstressed ee is short at the end
        {"AF uh bul", "'af@b@L"},          // a syllabic l
        {"KOH junt", "'koUdZ@nt"},
        {"bih LYE", "bI'laI"},          // y as the vowel
        {"SPYOOR ee us", "'spjU@i@s"},  // y before a vowel is a consonant
        {"aw STEER", "O:'sti@3"},
        {"ar KANE", "A@'keIn"},
        {"uh SWAYJ", "@'sweIdZ"},
        {"FAYSE", "'feIs"},  // the e after a vowel spelt in two letters is silent too
        {"THROHP", "'TroUp"},
        {"ab STROOS", "ab'stru:s"},
        {"SING kuh", "'sINk@"},
        {"STUH bul", "'stVb@L"},  // a stressed uh
        {"EYE ul", "'aI@L"},
    };
    for (const auto& c : cases) EXPECT_EQ(RespellingPhonemes(c.respelling), c.phonemes) << c.respelling;
}

TEST(RespellingPhonemes, OnlyBracketsOfSyllablesAreARespelling) {
    const struct {
        const char* headword;
        const char* respelling;  // nullptr: none
        const char* spoken;
    } cases[] = {
        {"ABATE (uh BATE)", "uh BATE", "[[@'beIt]]"},
        {"A- * AN- (Prefix)", nullptr, "a- * an-"},
        {"TERR (Root from the Latin /terra )", nullptr, "terr"},
        {"ZEAL", nullptr, "zeal"},
        {"ODD ()", nullptr, "odd"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> respelling = RespellingOf(c.headword);
        EXPECT_EQ(respelling.has_value(), c.respelling != nullptr) << c.headword;
        if (respelling && c.respelling) {
            EXPECT_EQ(*respelling, c.respelling);
        }
        EXPECT_EQ(SpokenHeadword(c.headword), c.spoken) << c.headword;
    }
}

// ---- the whole bank against the speech engine's own reading ------------------------

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Which vowel of the engine's phonemes ("a#_b_'eI_t") carries the main
// stress, counted from 1; 0 where none does.
int StressedVowel(const std::string& phonemes) {
    int vowels = 0;
    size_t at = 0;
    while (at <= phonemes.size()) {
        size_t end = phonemes.find('_', at);
        if (end == std::string::npos) end = phonemes.size();
        std::string token = phonemes.substr(at, end - at);
        at = end + 1;
        const bool primary = token.find('\'') != std::string::npos;
        token.erase(0, token.find_first_not_of("',=%"));
        if (!token.empty() && std::string_view("aAeEiIoOuUV03@").find(token[0]) != std::string_view::npos) {
            ++vowels;
            if (primary) return vowels;
        }
    }
    return 0;
}

struct BankWord {
    std::string headword;
    std::string word;      // as the engine is given it to read by itself
    std::string phonemes;  // ours
    int stressed;          // the respelling's syllable in capitals, from 1
};

std::vector<BankWord> RespelledBankWords() {
    std::vector<BankWord> words;
    for (const std::string& row : Lines(std::string(TestWordList()))) {
        const SourceRow source = ParseSourceRow(row);
        const std::optional<std::string> respelling = RespellingOf(source.headword);
        if (!respelling) continue;
        const std::string word = Lowered(source.headword.substr(0, source.headword.find(" (")));
        int stressed = 1;
        for (size_t at = 0; at < respelling->size() && !std::isupper(static_cast<unsigned char>((*respelling)[at]));
             ++at) {
            if ((*respelling)[at] == ' ') ++stressed;
        }
        words.push_back({source.headword, word, RespellingPhonemes(*respelling), stressed});
    }
    return words;
}

// Every word is spoken with the stress its respelling gives, as the engine
// reads our phonemes back. The words it would stress otherwise on its own are
// told, not failed: they are what the conversion is for.
TEST(RespellingPhonemes, TheWholeBankIsSpokenWithTheBanksStress) {
    if (ShellOutput("espeak-ng --version 2>/dev/null").empty()) {
        GTEST_SKIP() << "espeak-ng (its command) is not installed";
    }
    const std::vector<BankWord> words = RespelledBankWords();
    ASSERT_GT(words.size(), 250u) << "the test words give their respellings";

    char folder[] = "/tmp/tarvelin-respelling-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string input = std::string(folder) + "/words.txt";
    {
        std::ofstream out(input);
        for (const BankWord& w : words) out << w.word << ".\n";
        for (const BankWord& w : words) out << "[[" << w.phonemes << "]].\n";
    }
    const std::vector<std::string> read = Lines(ShellOutput("espeak-ng -q -x --sep=_ -f '" + input + "'"));
    std::remove(input.c_str());
    rmdir(folder);
    ASSERT_EQ(read.size(), 2 * words.size()) << "one line of phonemes a word";

    std::string guessedOtherwise;
    int guesses = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& own = read[i];
        const std::string& ours = read[words.size() + i];
        EXPECT_EQ(StressedVowel(ours), words[i].stressed) << words[i].headword << ": " << ours;
        if (StressedVowel(own) != words[i].stressed) {
            guessedOtherwise += "  " + words[i].headword + ": by itself " + own + ", from the bank " + ours + "\n";
            ++guesses;
        }
    }
    std::printf("%d of %zu words the engine alone would stress otherwise:\n%s", guesses, words.size(),
                guessedOtherwise.c_str());
}

}  // namespace
}  // namespace tarvelin
