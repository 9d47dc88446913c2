// SPDX-License-Identifier: GPL-3.0-or-later
// The missed-word sequel: a timed-out word is kept for one of the last question
// numbers, and a notice explains the repeats the first time one comes up.
#include <cmath>
#include <string_view>

#include "console/console.h"
#include "console/screen_kit.h"
#include "drill/drill.h"
#include "drill/table_guard.h"

namespace tarvelin {
namespace {

// The missed-words notice's colours.
constexpr ColourPair kNoticeTitle{Yellow, Blue};
constexpr ColourPair kNoticeText{LightRed, Blue};

// The four blanks after "Up to now" are the place for the count. The line is 47 characters wide,
// so centred it starts at column 17 and the gap at column 26, where ShowMissedCount prints " ## ".
// Rewording the line moves the gap.
constexpr std::string_view kLongFormLines[] = {
    "Up to now    Words  have been  unsuccessfully  ",
    "solved or time has expired.  Therefore, these  ",
    "same Words will be repeated next in the sequel.",
};
constexpr std::string_view kPointsLines[] = {
    "Points will be awarded as though the words were",
    "being tested  for the first time.              ",
};
constexpr std::string_view kHomonymLines[] = {
    "Should  be aware  that  the  Correct Definition", "displayed  for a repeated Test-Word  may differ",
    "from  that which was  previously  given.   This", "will always be the case with  HOMONYMS  ( Words",
    "spelled alike  but different  in meaning ).    ",
};

void ShowMissedCount(const DrillProgress& progress) {
    SetColour(kNoticeTitle);
    PrintCentred(5, "{Tarvelin} Wants You To Learn The Missed Words.");
    SetColour(kNoticeText);
    int row = 7;
    for (std::string_view line : kLongFormLines) PrintCentred(row++, line);
    SetColour(Yellow);
    Locate(7, 26);
    // Printed after the lines, since they would cover it; the field holds one less than the count,
    // hence the + 1.
    PrintWithTemplate(" ## ", {progress.missedCountLessOne + 1});
    SetColour(LightRed);
    row = 10;
    for (std::string_view line : kPointsLines) PrintCentred(row++, line);
}

}  // namespace

// Fills the slots from the last question number downwards. With 20 words and backFillPosition at
// 21, the first missed word goes to slot 20 and missedCountLessOne becomes 0; the next goes to
// slot 19 and makes it 1.
void StoreMissedWord(const SessionState& session, DrillProgress& progress) {
    const int words = session.settings.words;
    progress.backFillPosition -= 1;
    if (progress.backFillPosition < 1) progress.backFillPosition = words + 1;
    const long slot = progress.backFillPosition;
    // A slot outside the table stores nothing, but the position has already moved and the count
    // below still follows it.
    if (drill::InTable(progress.missedWords.size(), slot))
        progress.missedWords[slot] = std::lround(progress.correctRecord);
    progress.missedCountLessOne = words - progress.backFillPosition;
}

void ShowSequelNotice(SessionState& session, DrillProgress& progress) {
    // On the last question, or with fewer than two missed words, the count and points paragraphs
    // are left out and the rest moves up five rows: the name from row 13 to 8, the prompt from 21
    // to 16.
    const bool shortForm = progress.questionNumber == session.settings.words || progress.missedCountLessOne + 1 < 2;
    const int offset = shortForm ? 5 : 0;
    if (!shortForm) ShowMissedCount(progress);
    SetColour(Yellow);
    PrintCentred(13 - offset, session.userName);
    SetColour(LightRed);
    int row = 14 - offset;
    for (std::string_view line : kHomonymLines) PrintCentred(row++, line);
    SetColour(Yellow);
    PrintCentred(21 - offset, "Press <Enter> To Continue . . .");
    WaitForEnter();
    ClearTextWindow();
    // Set only after Enter. Nothing in here tests it, so showing the notice just once is up to the
    // caller.
    session.sequelNoticeShown = true;
}

}  // namespace tarvelin
