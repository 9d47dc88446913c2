// SPDX-License-Identifier: GPL-3.0-or-later
// A drill over a word list of the user's own, with the real programs: the
// program folder comes with its lists folder and the example list; a list put
// beside it is chosen with F6, named on the set-up, and every question asks its
// words with its meanings; the choice is there again at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClockRate = 10;
constexpr int kWordsAMinute = 20;
constexpr int kWords = 5;
constexpr int kChoices = 3;

// Words and meanings of our own, one per entry so that each choice tells its word.
const std::vector<BankEntryText> kClassList = {
    {"ARDENT (AR dunt)", {"full of warm feeling"}},       {"BALMY (BAH mee)", {"mild and pleasant"}},
    {"CURT (KURT)", {"rudely brief in speech"}},          {"DEFT (DEFT)", {"quick and skilful with the hands"}},
    {"ERRANT (ER unt)", {"straying from the right way"}}, {"FLEDGLING (FLEJ ling)", {"new and not yet tried"}},
};

std::string ListFile() {
    std::string text = "# the class list\n";
    for (const BankEntryText& entry : kClassList) {
        const size_t open = entry.headword.find(" (");
        std::string word = entry.headword.substr(0, open);
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string said = entry.headword.substr(open + 2, entry.headword.size() - open - 3);
        text += word + "\t" + entry.meanings[0] + "\t" + said + "\n";
    }
    return text;
}

class WordListSession : public ::testing::Test {
protected:
    WordListSession() {
        EXPECT_EQ(InstallProgramFolder(folder.path), 0);
        WriteFile(scores / "Usr10001.PTS", "\"ROBIN\",\"03-01-26\",\"08:00\",10,3,100,30,20\r\n");
        WriteFile(lists / "Class.txt", ListFile());
    }

    bool StartAndChooseRobin(RigRun& run) { return StartAndChooseUser(run, folder.path, "ROBIN", kClockRate); }

    ScratchFolder folder = MakeScratchProgramFolder();
    fs::path scores = fs::path(folder.path) / "scores";
    fs::path lists = fs::path(folder.path) / "lists";
};

TEST_F(WordListSession, AListChosenWithF6IsDrilledAndKeptForTheNextRun) {
    EXPECT_TRUE(fs::is_regular_file(lists / "Example.txt")) << "a new program folder has the example list";
    std::set<std::string> asked;
    {
        RigRun run;
        run.seed = kReplaySeed;  // the same words and choices in every run
        ASSERT_TRUE(StartAndChooseRobin(run)) << ScreenDump(run);
        HoldClockForAnswers(run, true);  // every answer in time however loaded the machine
        // The lists in name order after the bank: Class, then Example. The key
        // goes in once the selector waits for it (it flushes the keys before).
        ASSERT_TRUE(WaitUntilAnswerAwaited(run)) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{F6}", [&] { return Shows(run, " Word List: Class, 6 Words "); }))
            << ScreenDump(run);
        ASSERT_TRUE(SelectDrillSettings(run, "ROBIN", kWordsAMinute, kWords, kChoices)) << ScreenDump(run);
        ASSERT_TRUE(BeginDrill(run, kChoices)) << ScreenDump(run);
        for (int number = 1; number <= kWords; ++number) {
            ASSERT_TRUE(WaitUntil(run, [&] { return QuestionShown(run, number, kChoices); })) << ScreenDump(run);
            const std::string headword = BoxedHeadword(run);
            asked.insert(headword);
            EXPECT_TRUE(std::any_of(kClassList.begin(), kClassList.end(),
                                    [&](const BankEntryText& e) { return e.headword == headword; }))
                << headword << ScreenDump(run);
            for (int k = 1; k <= kChoices; ++k) {
                const std::string shown = Trimmed(Cp437Row(run, kFirstChoiceRow + k - 1).substr(4));
                EXPECT_TRUE(std::any_of(kClassList.begin(), kClassList.end(),
                                        [&](const BankEntryText& e) { return e.meanings[0] == shown; }))
                    << "choice " << k << ": " << shown << ScreenDump(run);
            }
            const After after = number == kWords ? After::FinalScore : After::NextQuestion;
            ASSERT_TRUE(AnswerRight(run, kClassList, number, kChoices, after)) << ScreenDump(run);
        }
        ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "ROBIN")) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
        EXPECT_EQ(WaitForExit(run), 0);
    }
    EXPECT_EQ(FileText(scores / "Usr10001.OPT"), "word list Class\r\n");
    EXPECT_EQ(CrlfLines(FileText(scores / "Usr10001.PTS")).size(), 2u) << "the drill is stored like any other";
    EXPECT_EQ(FileText(lists / "Class.txt"), ListFile());
    // The list's words are remembered apart from the bank's, by their headwords.
    const std::string memory = FileText(scores / "Usr10001-Class.MEM");
    EXPECT_EQ(CrlfLines(memory).size(), asked.size()) << memory;
    for (const std::string& headword : asked) EXPECT_NE(memory.find("\t" + headword + "\t"), std::string::npos);
    EXPECT_FALSE(fs::exists(scores / "Usr10001.MEM")) << "no word of the bank was asked";
    EXPECT_NE(FileText(lists / "Class.log").find("6 words taken, 0 lines left out."), std::string::npos);

    RigRun run;
    ASSERT_TRUE(StartAndChooseRobin(run)) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, " Word List: Class, 6 Words ")) << ScreenDump(run);
}

}  // namespace
}  // namespace tarvelin
