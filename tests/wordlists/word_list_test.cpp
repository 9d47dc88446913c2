// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a word list: each accepted form, each kind of bad line, files that are
// no list at all, the code page, and bare words filled from a dictionary.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/wordlists/wordnet_fixture.h"
#include "wordlists/code_page.h"
#include "wordlists/list_folder.h"
#include "wordlists/pronouncing.h"
#include "wordlists/word_list.h"
#include "wordlists/wordnet.h"

namespace tarvelin {
namespace {

// Runs word lists through the reader and compares the entries, the faults of single lines and the
// refusal of a whole file that come back. The table tests hand text straight to ReadWordList, the
// folder tests write files and load them by path or name, and the dictionary tests add a WordNet,
// either made by the fixture or installed. Results are reduced to Entry pairs, so that a table row
// can state what it expects as two strings, with '|' between meanings.
struct Entry {
    std::string headword;
    std::string definitions;
};

std::vector<Entry> Entries(const WordList& list) {
    std::vector<Entry> entries;
    for (const WordEntry& entry : list.entries) entries.push_back({entry.headword, entry.definitions});
    return entries;
}

// The sizes are compared first because the loop indexes both vectors. A failed ASSERT returns from
// this helper only, so the calling test goes on with its remaining checks. The list's log is
// printed on a mismatch, since it names the lines that were left out.
void ExpectEntries(const WordList& list, const std::vector<Entry>& expected) {
    const std::vector<Entry> got = Entries(list);
    ASSERT_EQ(got.size(), expected.size()) << WordListLog(list);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].headword, expected[i].headword) << i;
        EXPECT_EQ(got[i].definitions, expected[i].definitions) << i;
    }
}

// Headwords come back in capitals and meanings joined by '|', whatever the separator was:
// "convincing; to the point" becomes "convincing|to the point", and so do an HTML line break and a
// line end inside quotes. The byte-order mark is a literal of its own because the 'c' of "cogent"
// would otherwise be read as another hex digit of the escape before it.
TEST(WordListForms, EachAcceptedFormGivesEntriesInTheBanksFormat) {
    const struct {
        const char* what;
        std::string text;
        std::vector<Entry> entries;
    } cases[] = {
        {"our own form, with and without pronunciation",
         "cogent\tconvincing; to the point\tKOH junt\nberate\tto scold harshly\n",
         {{"COGENT (KOH junt)", "convincing|to the point"}, {"BERATE", "to scold harshly"}}},
        {"a byte-order mark and CR LF line ends",
         "\xEF\xBB\xBF"
         "cogent\tconvincing\r\nlucid\tclear\r\n",
         {{"COGENT", "convincing"}, {"LUCID", "clear"}}},
        {"a flashcard export, comma-separated, quoted fields with doubled quotes",
         "#separator:comma\n#html:false\ncandor,\"frankness, \"\"openness\"\"\"\nterse,brief\n",
         {{"CANDOR", "frankness, \"openness\""}, {"TERSE", "brief"}}},
        {"semicolons without headers",
         "terse;brief\nlucid;clear\nwan;pale\n",
         {{"TERSE", "brief"}, {"LUCID", "clear"}, {"WAN", "pale"}}},
        {"HTML reduced to its text",
         "#separator:tab\n#html:true\nfervid\t<b>hot</b><br>burning &amp; eager\n",
         {{"FERVID", "hot|burning & eager"}}},
        {"columns named in another order, a deck column left out",
         "#separator:tab\n#deck column:1\n#columns:Deck\tBack\tFront\nSAT\tshort of words\tlaconic\n",
         {{"LACONIC", "short of words"}}},
        {"a quoted field over two lines",
         "#separator:semicolon\nwane;\"to decrease\nto fade\"\n",
         {{"WANE", "to decrease|to fade"}}},
        {"letters outside ASCII in their code page 437 form",
         "café\ta small restaurant\n",
         {{"CAF\x82", "a small restaurant"}}},
        {"comments and blank lines between entries", "# my list\n\nwan\tpale\n\n# end\n", {{"WAN", "pale"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty last argument means no dictionaries, so each row has to bring its own
        // meanings.
        const WordList list = ReadWordList("mine", c.text, {});
        EXPECT_TRUE(list.faults.empty()) << WordListLog(list);
        EXPECT_TRUE(list.refusal.empty()) << list.refusal;
        ExpectEntries(list, c.entries);
    }
}

TEST(WordListFaults, EachBadLineIsToldWithItsNumberAndTheGoodLinesStay) {
    // One character over the limit, the shortest meaning that must be turned down.
    const std::string longMeaning(kListMeaningWidth + 1, 'm');
    const std::string text = std::string("wan\tpale\n") +            // 1, good
                             "\tno word here\n" +                    // 2
                             "a(b)\tbrackets\n" +                    // 3
                             "wan\tpale again\n" +                   // 4
                             "arrow\tpoints \xE2\x86\x92 there\n" +  // 5
                             "bad\xFFutf\tx\n" +                     // 6
                             "long\t" + longMeaning + "\n" +         // 7
                             "many\ta;b;c;d;e;f;g;h;i;j;k\n" +       // 8
                             "bare\n" +                              // 9, no dictionary
                             "\"open\tquote\n" +                     // 10
                             "lucid\tclear\n";                       // 11, good
    const WordList list = ReadWordList("faults", text, {});
    ExpectEntries(list, {{"WAN", "pale"}, {"LUCID", "clear"}});
    const struct {
        int line;
        const char* reason;
    } expected[] = {{2, "there is no word"},
                    {3, "is not a word"},
                    {4, "the word is on line 1 already"},
                    {5, "U+2192"},
                    {6, "not UTF-8"},
                    {7, "the first meaning is longer than 60 characters"},
                    {8, "more than 10 meanings"},
                    {9, "no meaning found"},
                    {10, "a quote (\") is not closed"}};
    ASSERT_EQ(list.faults.size(), std::size(expected)) << WordListLog(list);
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(list.faults[i].line, expected[i].line) << i;
        // Only a part of the reason is looked for, as the full text may also quote the word or
        // character at fault.
        EXPECT_NE(list.faults[i].reason.find(expected[i].reason), std::string::npos) << list.faults[i].reason;
    }
    const std::string log = WordListLog(list);
    // Two entries and nine faults account for all eleven lines of the text.
    EXPECT_NE(log.find("2 words taken, 9 lines left out."), std::string::npos) << log;
    // The line end in the searched text makes sure nothing follows the reason on its line.
    EXPECT_NE(log.find("line 4: the word is on line 1 already\n"), std::string::npos) << log;
}

// A refusal speaks for the whole file, where a fault speaks for one line. The last row shows how
// they meet: both lines lack a word, no entry is left, and so the file is refused. The binary row
// gives its length, 10, because a string built from the bare literal would end at the first zero
// byte.
TEST(WordListFaults, AFileThatIsNoListIsRefusedWithItsReason) {
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"blank lines only", "\n  \r\n\t\n", "the file is empty"},
        {"binary",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "not a text file"},
        {"no line usable", "\tx\n\ty\n", "no line of it could be taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WordList list = ReadWordList("x", c.text, {});
        EXPECT_TRUE(list.entries.empty());
        EXPECT_NE(list.refusal.find(c.reason), std::string::npos) << list.refusal;
    }
}

// Each test gets an empty folder of its own. The process number in the name keeps test processes
// running side by side apart, and SetUp first deletes what an interrupted run with the same number
// may have left.
class ListFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("tarvelin-lists-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Put and Bytes both work in binary, so a file can be compared byte for byte with the text a
    // test wrote.
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string Bytes(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::filesystem::path folder;
};

TEST_F(ListFolder, ListsAreFoundByNameAndTheirAccountIsWrittenBesideThemNeverInThem) {
    const std::string text = "wan\tpale\n\tnothing\n";
    Put("Verbs.txt", text);
    Put("adjectives.tsv", "lucid\tclear\n");
    Put("Verbs.log", "an old account\n");
    Put("README.txt", "not a list\n");
    Put(".hidden", "wan\tpale\n");
    // The names lose their extensions and are sorted without regard to case: by byte value "Verbs"
    // would come before "adjectives". The log, the README and the hidden file must not be offered
    // as lists.
    EXPECT_EQ(ListNames(folder), (std::vector<std::string>{"adjectives", "Verbs"}));

    // Asked for in small letters, the list is still found, and it takes its name from the file's
    // own spelling.
    const WordList list = LoadNamedList(folder, "verbs", {});
    EXPECT_EQ(list.name, "Verbs");
    ExpectEntries(list, {{"WAN", "pale"}});
    EXPECT_EQ(Bytes("Verbs.txt"), text) << "the list file itself is never written";
    // Equality, not a search, shows that the old account was replaced and not added to.
    EXPECT_EQ(Bytes("Verbs.log"), WordListLog(list));
    EXPECT_NE(Bytes("Verbs.log").find("line 2: there is no word"), std::string::npos);

    // A name with no file behind it gives a list with a refusal, not an exception.
    EXPECT_FALSE(LoadNamedList(folder, "gone", {}).refusal.empty());
}

TEST_F(ListFolder, AHugeFileIsRefusedUnreadAndALongListStillLoads) {
    // Sparse: 100 MB on paper, nothing on the disk.
    { std::ofstream(folder / "huge.txt"); }
    // resize_file needs a file that exists, hence the empty one made just before. 100u << 20 is
    // 104,857,600 bytes.
    std::filesystem::resize_file(folder / "huge.txt", 100u << 20);
    const WordList huge = LoadWordList(folder / "huge.txt", {});
    EXPECT_NE(huge.refusal.find("100 MB"), std::string::npos) << huge.refusal;

    std::string lines;
    // The number in each word keeps the words distinct, since a repeated word would count as a
    // fault. The last one, number 99999, also shows that the entries keep the file's order.
    for (int i = 0; i < 100000; ++i) lines += "word" + std::to_string(i) + "\tmeaning " + std::to_string(i) + "\n";
    Put("long.txt", lines);
    const WordList list = LoadWordList(folder / "long.txt", {});
    EXPECT_TRUE(list.faults.empty());
    ASSERT_EQ(list.entries.size(), 100000u);
    EXPECT_EQ(list.entries.back().headword, "WORD99999");
}

// A character without a form is dropped and reported while the rest of the text is kept: the euro
// sign goes and " 5" stays. After a broken lead byte only that byte is dropped, so the "(" behind
// it survives. The text can also grow, as one ellipsis character becomes three dots.
TEST(CodePage, LettersTakeTheirPcFormsAndOtherCharactersAreTold) {
    const struct {
        std::string utf8;
        std::string text;
        const char* problem;
    } cases[] = {
        {"na\xC3\xAFve", "na\x8Bve", ""},                              // ï
        {"\xC3\xBC\xC3\xB1\xC3\xA9\xC3\x87", "\x81\xA4\x82\x80", ""},  // ü ñ é Ç
        {"\xE2\x80\x9Cit\xE2\x80\x99s\xE2\x80\x9D \xE2\x80\x94 so\xE2\x80\xA6", "\"it's\" - so...", ""},
        {"\xC2\xBD cup", "\xAB cup", ""},    // ½
        {"\xE2\x82\xAC 5", " 5", "U+20AC"},  // € has no form
        {"\xC3\x28", "(", "not UTF-8"},      // a lead byte without its follower
        {"\xE0\x80\xAF", "", "not UTF-8"},   // an overlong form
        {"tab\there", "tabhere", "control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const CodePageText mapped = ToCodePage437(c.utf8);
        EXPECT_EQ(mapped.text, c.text);
        // An empty expectation demands that no problem is reported at all; otherwise the problem
        // need only contain the given words.
        if (*c.problem == '\0') {
            EXPECT_EQ(mapped.problem, "");
        } else {
            EXPECT_NE(mapped.problem.find(c.problem), std::string::npos) << mapped.problem;
        }
    }
    EXPECT_EQ(FromCodePage437("caf\x82 \xAB"), "caf\xC3\xA9 \xC2\xBD");
}

// The number after each group of sounds is its stress: in "(((ax) 0) ((b ey t) 1))" the first
// syllable stays small as "uh" and the second becomes "BATE". The same vowel is spelt by its
// surroundings, "BATE" before a consonant but "FAY" at the end of a syllable. Input that does not
// parse, even if only the stress is wrong, gives an empty string and not half a respelling.
TEST(Respelling, SyllablesBecomeTheBanksRespellingWithTheStressInCapitals) {
    const struct {
        const char* syllables;
        const char* respelling;
    } cases[] = {
        {"(((ax) 0) ((b ey t) 1))", "uh BATE"},
        {"(((k ow) 1) ((jh ax n t) 0))", "KOH junt"},
        {"(((b ih) 0) ((n ay n) 1))", "bih NINE"},
        {"(((k ax) 0) ((f ey) 1) ((sh ax s) 0))", "kuh FAY shus"},
        {"(((hh aa t) 1))", "HOT"},
        {"not a pronunciation", ""},
        {"(((k ow) x))", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RespellSyllables(c.syllables), c.respelling) << c.syllables;
}

class DictionaryFill : public ::testing::Test {
protected:
    void SetUp() override {
        // The number closing each sense is its use count. "bolster" has 1 as a noun and 5 as a
        // verb, so the verb should win; "terse" has seven senses, one more than an entry takes.
        // The second argument lists irregular forms, here "geese" leading to the noun "goose".
        wordNet.Write(
            {
                {"noun", "bolster", "a long pillow", 1},
                {"verb", "bolster", "support and strengthen; \"bolster morale\"", 5},
                {"verb", "abate", "make less active or intense", 2},
                {"verb", "abate", "become less in amount or intensity", 1},
                {"noun", "goose", "a web-footed bird that is larger than a duck and has a long neck and a heavy body",
                 0},
                {"adj", "terse", "brief and to the point", 0},
                {"adj", "terse", "one", 0},
                {"adj", "terse", "two", 0},
                {"adj", "terse", "three", 0},
                {"adj", "terse", "four", 0},
                {"adj", "terse", "five", 0},
                {"adj", "terse", "six", 0},
                {"noun", "cafe", "a small restaurant", 0},
            },
            {{"geese", "noun:goose"}});
        pronouncing = wordNet.folder / "cmudict.out";
        // Two readings of "abate" with different stress, so the test can tell that the first is
        // taken. The file lies in the fixture's folder and is deleted with it.
        std::ofstream(pronouncing) << "MNCL\n(\"abate\" nil (((ax) 0) ((b ey t) 1)))\n"
                                      "(\"abate\" n (((ey) 1) ((b ey t) 0)))\n";
    }
    WordNetFixture wordNet;
    std::filesystem::path pronouncing;
};

TEST_F(DictionaryFill, BareWordsGetMeaningsPartOfSpeechAndPronunciation) {
    const std::unique_ptr<WordNet> opened = OpenWordNet(wordNet.folder);
    ASSERT_NE(opened, nullptr);
    // The reader is lent a plain pointer to the dictionary, while opened keeps ownership for the
    // whole test.
    const WordList list = ReadWordList("bare",
                                       "abate\nbolster\ngeese\nabated\nterse\nunknown\nwan\tpale\ncaf\xC3\xA9\n",
                                       {opened.get(), {}, pronouncing});
    // These are 59 characters; the next word, " neck", would bring them to 64, past the limit of
    // 60.
    const std::string longGloss = "a web-footed bird that is larger than a duck and has a long";
    // The brackets hold the pronunciation where one is known and otherwise the part of speech, so
    // "abate" and "abated" differ though their meanings are the same. "wan" came with its own
    // meaning and gets no brackets.
    ExpectEntries(list, {
                            // the first entry of the pronouncing dictionary, the senses in order, as verbs are given
                            {"ABATE (uh BATE)", "to make less active or intense|to become less in amount or intensity"},
                            // the part of speech used most, the gloss without its example
                            {"BOLSTER (verb)", "to support and strengthen"},
                            // an irregular form by the exception list, a long gloss cut at a word
                            {"GEESE (noun)", longGloss},
                            // a regular form by WordNet's detachment rules
                            {"ABATED (verb)", "to make less active or intense|to become less in amount or intensity"},
                            // no more than six meanings
                            {"TERSE (adjective)", "brief and to the point|one|two|three|four|five"},
                            {"WAN", "pale"},
                            // a letter with an accent, found by its plain form
                            {"CAF\x82 (noun)", "a small restaurant"},
                        });
    ASSERT_LE(longGloss.size(), kListMeaningWidth);
    ASSERT_EQ(list.faults.size(), 1u);
    // "unknown" is the sixth line, and the words after it are still filled.
    EXPECT_EQ(list.faults[0].line, 6);
    EXPECT_EQ(list.faults[0].reason, "no meaning found");
}

// A missing dictionary is no error in itself: opening it gives a null pointer, and lines that
// carry their own meaning are read as before. The reason for a bare word then names the missing
// WordNet, where an open dictionary without the word gives just "no meaning found".
TEST_F(DictionaryFill, WithoutTheDictionariesABareWordIsToldAndLeftOut) {
    EXPECT_EQ(OpenWordNet(wordNet.folder / "missing"), nullptr);
    const WordList list = ReadWordList("bare", "abate\nwan\tpale\n", {});
    ExpectEntries(list, {{"WAN", "pale"}});
    ASSERT_EQ(list.faults.size(), 1u);
    EXPECT_NE(list.faults[0].reason.find("WordNet, is not installed"), std::string::npos);
}

TEST(InstalledDictionaries, RealWordNetAndCmuFillABareList) {
    const std::unique_ptr<WordNet> wordNet = OpenWordNet("/usr/share/wordnet");
    if (wordNet == nullptr) GTEST_SKIP() << "wordnet-base is not installed";
    std::filesystem::path cmu = "/usr/share/festival/dicts/cmu/cmudict-0.4.out";
    // An empty path stands for no pronouncing dictionary, and the checks of the respellings
    // further down are then passed over.
    if (!std::filesystem::exists(cmu)) cmu.clear();
    const WordList list = ReadWordList("real", "abate\ncogent\nlaconic\nzyzzyvaqq\n", {wordNet.get(), {}, cmu});
    ASSERT_EQ(list.entries.size(), 3u) << WordListLog(list);
    EXPECT_NE(list.entries[0].definitions.find("to "), std::string::npos) << list.entries[0].definitions;
    for (const WordEntry& entry : list.entries) {
        // Steps through the meanings from bar to bar. After the last bar find gives npos, and
        // std::min turns that into the end of the text: in "ab|cde" the lengths checked are 2 - 0
        // and 6 - 3.
        for (size_t start = 0;;) {
            const size_t bar = entry.definitions.find('|', start);
            EXPECT_LE(std::min(bar, entry.definitions.size()) - start, kListMeaningWidth) << entry.definitions;
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
    }
    if (!cmu.empty()) {
        EXPECT_EQ(list.entries[0].headword, "ABATE (uh BATE)");
        EXPECT_EQ(list.entries[1].headword, "COGENT (KOH junt)");
    }
    ASSERT_EQ(list.faults.size(), 1u);
    EXPECT_EQ(list.faults[0].line, 4);
}

}  // namespace
}  // namespace tarvelin
