// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up's line of the words due today, from the memory of the user's
// words; nothing when none are due.
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "results/word_memory.h"
#include "users/setup_screens.h"

namespace tarvelin {
namespace {

// The due-words line's colours.
constexpr ColourPair kRule{LightBlue, Blue};
constexpr ColourPair kNotice{Yellow, Red};
constexpr ColourPair kScreenText{White, Blue};

constexpr int kFirstRow = 17;
constexpr int kSecondRow = 18;

std::string DueWordsText(int due) {
    if (due == 1) return std::string("1 word is due today ") + kLightHorizontal + " F4 to see it";
    return std::to_string(due) + " words are due today " + kLightHorizontal + " F4 to see them";
}

}  // namespace

void ShowDueWordsLine(const SessionState& session, int row) {
    if (session.historyFileName.empty() || row == 0) return;
    const long today = TodayOnMachine();
    const int due = CountWords(ReadUserMemory(session.historyFileName, today), today).due;
    if (due == 0) return;
    // A blank on either side, as the set-up's other lines have on the pattern.
    const std::string text = " " + DueWordsText(due) + " ";
    if (row == kFirstRow && !session.reviewDrillNext) {
        // Where the line stood while the extended-time line held its row.
        SetColour(kRule);
        PrintCentred(kSecondRow, std::string(text.size(), kLightHorizontal));
    }
    SetColour(kNotice);
    PrintCentred(row, text);
    SetColour(kScreenText);
}

}  // namespace tarvelin
