// SPDX-License-Identifier: GPL-3.0-or-later
// A standard drill, screen by screen, against the screens recorded in
// golden/standard_drill.txt: a new user with the standard time and no words to
// review, from the introduction through five questions answered right at the
// first try and the results to F7. Every character and colour must match, but
// for what a drill draws at random or takes from the clock: the test word's box,
// the meanings, the seconds (checked against the reading time of the meanings
// shown instead), the countdown, and dates and times.
//
// To record the file again, from a program folder installed from another build,
// run the test with both variables set:
//   TARVELIN_RECORD_SCREENS=$PWD/tests/e2e/golden/standard_drill.txt
//   TARVELIN_SCREENS_FOLDER=/path/to/installed/folder
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"
#include "tests/e2e/shown_time.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr int kWords = 5;
constexpr int kChoices = 3;
constexpr int kWordsPerMinute = 20;
constexpr uint32_t kClockRate = 20;
constexpr const char* kGoldenFile = TARVELIN_SOURCE_DIR "/tests/e2e/golden/standard_drill.txt";

// One screen: its rows as code page 437 text and the attribute of every cell in hex.
struct Screen {
    std::string name;
    std::vector<std::string> rows;
    std::vector<std::string> colours;
};

std::string Hex(uint8_t value) {
    static const char* const kDigits = "0123456789ABCDEF";
    return {kDigits[value >> 4], kDigits[value & 15]};
}

// The cells from `column` to `last` of `row` blanked out, colours too.
void Blank(Screen& screen, int row, int column, int last = 80) {
    std::string& text = screen.rows[static_cast<size_t>(row - 1)];
    std::string& colours = screen.colours[static_cast<size_t>(row - 1)];
    for (int c = column; c <= last; ++c) {
        text[static_cast<size_t>(c - 1)] = '~';
        colours.replace(static_cast<size_t>(c - 1) * 2, 2, "~~");
    }
}

enum class Masks { None, Question };

Screen Capture(const RigRun& run, const std::string& name, Masks masks) {
    Screen screen{name, {}, {}};
    for (int row = 1; row <= 25; ++row) {
        std::string text = Cp437Row(run, row);
        std::string colours;
        for (int column = 1; column <= 80; ++column) colours += Hex(CellAt(run, row, column).attribute);
        // Dates and times of the day.
        static const std::regex kDate("[0-9]{2}-[0-9]{2}-[0-9]{2}([0-9]{2})?|[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?");
        for (auto match = std::sregex_iterator(text.begin(), text.end(), kDate); match != std::sregex_iterator();
             ++match) {
            text.replace(static_cast<size_t>(match->position()), static_cast<size_t>(match->length()),
                         static_cast<size_t>(match->length()), '~');
        }
        screen.rows.push_back(text);
        screen.colours.push_back(colours);
    }
    if (masks == Masks::Question) {
        Blank(screen, 3, 1, 4);                                                // the seconds allowed
        for (int row = 4; row <= 8; ++row) Blank(screen, row, 1);              // the seconds left, the box
        for (int row = 12; row < 12 + kChoices; ++row) Blank(screen, row, 4);  // the meanings
        Blank(screen, 23, 1);                                                  // the countdown bar
    }
    return screen;
}

std::string Format(const std::vector<Screen>& screens) {
    std::string text;
    for (const Screen& screen : screens) {
        text += "== " + screen.name + "\n";
        for (const std::string& row : screen.rows) text += row + "\n";
        for (const std::string& colours : screen.colours) text += colours + "\n";
    }
    return text;
}

TEST(StandardDrill, EveryScreenIsTheRecordedOne) {
    const char* record = std::getenv("TARVELIN_RECORD_SCREENS");
    const char* installed = std::getenv("TARVELIN_SCREENS_FOLDER");
    ScratchFolder folder = MakeScratchProgramFolder();
    if (installed != nullptr) {
        fs::copy(installed, folder.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    } else {
        ASSERT_EQ(InstallProgramFolder(folder.path), 0);
    }
    const fs::path scores = fs::path(folder.path) / "scores";
    std::vector<Screen> screens;
    // Each screen once the program waits on it for a key, so it is drawn whole.
    auto capture = [&](RigRun& run, const std::string& name, Masks masks = Masks::None) {
        EXPECT_TRUE(WaitUntilAnswerAwaited(run)) << name << ScreenDump(run);
        screens.push_back(Capture(run, name, masks));
    };

    RigRun run;
    StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
    ASSERT_TRUE(IntroductionWaits(run)) << ScreenDump(run);
    capture(run, "introduction");
    const std::vector<BankEntryText> bank = ReadBank(scores);
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
    capture(run, "new user name");
    ASSERT_TRUE(TypeKeys(run, "PAT{Enter}")) << ScreenDump(run);
    ASSERT_TRUE(WaitForText(run, "Press Any <Key> To Continue")) << ScreenDump(run);
    capture(run, "press any key");
    ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Reading Speed"); })) << ScreenDump(run);
    capture(run, "reading speed selector");
    ASSERT_TRUE(SelectValue(run, 9, kWordsPerMinute) && WaitForText(run, "number of words")) << ScreenDump(run);
    capture(run, "words selector");
    ASSERT_TRUE(SelectValue(run, 10, kWords) && WaitForText(run, "Definition Choices")) << ScreenDump(run);
    capture(run, "choices selector");
    ASSERT_TRUE(SelectValue(run, 11, kChoices)) << ScreenDump(run);
    capture(run, "choices chosen");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Skip The Reading Measurement"); }))
        << ScreenDump(run);
    capture(run, "reading measurement offered");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Attention: PAT"); })) << ScreenDump(run);
    ASSERT_TRUE(WaitForText(run, "is 3 Points.")) << ScreenDump(run);
    capture(run, "announcement");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "When You Are Set To Begin The Drill"); }))
        << ScreenDump(run);
    capture(run, "start prompt");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 1, kChoices); })) << ScreenDump(run);

    for (int number = 1; number <= kWords; ++number) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(WaitUntil(run, [&] { return QuestionShown(run, number, kChoices); })) << ScreenDump(run);
        const std::string question = "question " + std::to_string(number);
        capture(run, question + " shown", Masks::Question);
        EXPECT_EQ(HeaderSecondsAllowed(run), SecondsForShownMeanings(run, bank, kChoices, kWordsPerMinute))
            << ScreenDump(run);
        const int right = CorrectChoice(run, bank, kChoices);
        ASSERT_NE(right, 0) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, std::string(1, ChoiceLabel(right)), [&] { return Shows(run, kCorrectBanner); }))
            << ScreenDump(run);
        // Right once the score is shown and its check mark blinks (red on green).
        ASSERT_TRUE(WaitUntil(run, [&] { return CellAt(run, 10, 65).attribute == (0x80 | 0x20 | 4); }))
            << ScreenDump(run, true);
        capture(run, question + " right", Masks::Question);
        ASSERT_TRUE(PressUntil(run, "{Enter}", AfterQuestion(run, number, kChoices))) << ScreenDump(run);
    }

    ASSERT_TRUE(WaitForText(run, "Final Score on this Drill was")) << ScreenDump(run);
    capture(run, "final score");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "T H E    L E A R N I N G   C U R V E"); }))
        << ScreenDump(run);
    capture(run, "learning curve");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Latest Scores As Of"); })) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "These are PAT'S Drill Statistics."); }))
        << ScreenDump(run);
    capture(run, "statistics");
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, kAnotherDrillPrompt); })) << ScreenDump(run);
    capture(run, "another drill");
    ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0);

    if (record != nullptr) {
        WriteFile(record, Format(screens));
        GTEST_SKIP() << "recorded " << screens.size() << " screens into " << record;
    }
    const std::string golden = FileText(kGoldenFile);
    ASSERT_FALSE(golden.empty()) << kGoldenFile;
    // Screen by screen, so that a difference names its screen.
    const std::string now = Format(screens);
    size_t at = 0;
    for (const Screen& screen : screens) {
        const std::string one = Format({screen});
        EXPECT_EQ(golden.substr(at, one.size()), one) << screen.name;
        at += one.size();
    }
    EXPECT_EQ(golden.size(), now.size());
}

}  // namespace
}  // namespace tarvelin
