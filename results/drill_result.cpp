// SPDX-License-Identifier: GPL-3.0-or-later
// The first two result screens: the rating of the drill just finished (which
// also stores it in the history file) and the final-score box.
#include <array>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/screen_kit.h"
#include "mainflow/whole_ratio.h"
#include "results/results.h"

namespace tarvelin {
namespace {

// The drill result's colours.
constexpr ColourPair kRating{BrightWhite, Magenta};  // the rating and its prompt
constexpr ColourPair kScoreBox{Yellow, Blue};

// Below this perfect score ShowDrillResult stores the drill and its ratio but returns without a
// rating and without waiting for Enter.
constexpr int32_t kLowestRatedPerfectScore = 250;
constexpr int kLowestAdvisedSpeedWpm = 100;
// How long the rating of the lowest band stays on the screen before the advice is written over it.
constexpr double kAdviceSeconds = 14;

constexpr const char* kRatingTune = "MBT160O1L8CDEDCDL4ECC";
constexpr const char* kAdviceTune = "< < L2 A > > > L4 c# < L2 B > L2 C#  < L2 A.";

// Both bounds are inclusive, and `tuneCount` is how often the rating tune is played. The blank
// rows above and below the text take their width from `firstLine`.
struct RatingBand {
    int lowest;
    int highest;
    int tuneCount;
    const char* firstLine;
    const char* secondLine;
};

// The bounds leave no whole number from 0 to 100 uncovered. Ratios are rounded before they are
// looked up, so 899 points of 1000 count as 90 and fall in the second band.
constexpr std::array<RatingBand, 6> kRatingBands{{
    {100, 100, 5, " Quite Exceptional!  Congratulations!  You have an impressive ",
     " vocabulary.  You read quickly and with understanding.        "},
    {90, 99, 4, " Exceptional!  You should be quite ready for the Verbal Section ",
     " of any Standarized Scholastic Test.                            "},
    {80, 89, 3, " Excellent!  You are probably ready for the Verbal Section of any ",
     " Scholastic Aptitude Test.  Keep doing the Drills, however.       "},
    {70, 79, 2, " Good!  Keep doing the Drills and you will soon be ready  ",
     " for the Verbal Section of any Scholastic Aptitude Test.  "},
    {50, 69, 1, "   You must keep working the drills to improve    ",
     "   your verbal and reading skills.                "},
    {0, 49, 0, " Poor! But you can improve your vocabulary by doing these Drills.",
     " Don't give up!  Your scores will improve with practice.         "},
}};
// Ties the advice to the lowest band; it must equal that band's `lowest`, or the advice would not
// appear.
constexpr int kPoorBandLowest = 0;

constexpr std::array<const char*, 3> kAdviceLines{
    " Do the Drills at a slower Reading Speed and concentrate hard on ",
    " learning the different meanings associated with the Test-Words. ",
    " You'll soon experience a dramatic improvement in your Scores.   ",
};

// Returns null for a ratio below 0 or above 100. ShowDrillResult then shows only the prompt.
const RatingBand* BandFor(long ratio) {
    for (const RatingBand& band : kRatingBands) {
        if (ratio >= band.lowest && ratio <= band.highest) return &band;
    }
    return nullptr;
}

// Score to perfect score in percent, halves to even; 0 without a perfect score.
long RatioOf(int32_t perfectScore, int16_t score) {
    if (perfectScore < 1) return 0;
    // Widened before the multiplication so that the product cannot overflow. A score of 625 out of
    // 1000 is 62.5 and gives 62.
    return static_cast<long>(RoundedHalfEven(int64_t{score} * 100, perfectScore));
}

// Limits the ratio to what the session's 16-bit field holds. A score of 400 against a perfect
// score of 1 is 40000 percent and is kept as 32767, where a plain cast would change its value.
int16_t AsPercentField(long ratio) {
    if (ratio > INT16_MAX) return INT16_MAX;
    if (ratio < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(ratio);
}

void PlayThreeNoteSignal(const SessionState& session) {
    if (session.soundOff) return;
    Tone(2320, 0.3);
    Tone(1880, 0.15);
    Tone(1440, 0.075);
}

}  // namespace

// Storing comes before the rating, so the drill has been offered to the history file before any
// wait for the user. The ratio left in the session is what ShowFinalScore prints, so this screen
// must come first.
void ShowDrillResult(SessionState& session, DrillProgress& progress) {
    ShowPreparedScreen("FLA Flip.COM");
    PlayThreeNoteSignal(session);
    // Drills kept from before go first, so that the file stays in the order
    // the drills were done.
    session.unstoredDrills.push_back(FinishedDrill(session, progress));
    const int storingFailure = StoreUnstoredDrills(session);
    SetTextWindow(1, 25);
    DrawBlockFrame();
    SetKeyTrap(kSoundKeySlot, TrapState::Stopped);
    // Stopped holds a timer tick back instead of dropping it. PromptAnotherDrill discards such a
    // tick before it switches the countdown on again.
    SetTimerTrap(TrapState::Stopped);
    // Any result but 0 means that storing failed. The question comes after the frame is drawn and
    // the traps are stopped, so that neither disturbs it.
    if (storingFailure != 0) OfferToStoreAgain(session, storingFailure, StoringMoment::AfterDrill);

    const long ratio = RatioOf(session.perfectScore, progress.score);
    // Set ahead of the early return below, because the final-score box needs it even when no
    // rating is shown.
    session.scoreRatio = AsPercentField(ratio);
    if (session.perfectScore < kLowestRatedPerfectScore) return;

    SetColour(kRating);
    const RatingBand* band = BandFor(ratio);
    if (band) {
        const std::string blankLine(std::string_view(band->firstLine).size(), ' ');
        PrintCentred(2, blankLine);
        PrintCentred(3, band->firstLine);
        PrintCentred(4, band->secondLine);
        PrintCentred(5, blankLine);
    }
    PrintCentred(7, ContinuePrompt);

    // The advice is to read more slowly, so it is given only from 100 words per minute up, and
    // only for ratios of 0 to 49.
    if (band && band->lowest == kPoorBandLowest && session.settings.readingSpeedWpm >= kLowestAdvisedSpeedWpm) {
        PlayTune(kAdviceTune);
        SleepSeconds(kAdviceSeconds);
        for (size_t line = 0; line < kAdviceLines.size(); ++line) {
            // Rows 3 to 5 replace the two rating lines and the blank row beneath them.
            PrintCentred(3 + static_cast<int>(line), kAdviceLines[line]);
        }
        PrintCentred(7, ContinuePrompt);
    }
    if (band && !session.soundOff) {
        // From five times for a perfect drill down to once for 50 to 69, and not at all in the
        // lowest band.
        for (int played = 0; played < band->tuneCount; ++played) PlayTune(kRatingTune);
    }
    SetColour(kRating);
    PrintCentred(7, ContinuePrompt);
    WaitForEnter();
}

void ShowFinalScore(SessionState& session, DrillProgress& progress) {
    constexpr int kBoxColumn = 19;
    constexpr size_t kBoxWidth = 45;
    const std::string boxBlanks(kBoxWidth, ' ');

    SetColour(kKeep, White);
    for (int row = 2; row <= 7; ++row) PrintCentred(row, std::string(70, ' '));

    SetColour(kScoreBox);
    Locate(6, kBoxColumn);
    // The two backslashes and the 43 blanks between them make a template of 45 characters, the
    // width of the box.
    PrintWithTemplate("\\" + std::string(kBoxWidth - 2, ' ') + "\\", {" " + session.userName + "'S"});
    PrintAt(7, kBoxColumn, boxBlanks);
    // The row is blanked first because the number's width varies, and the text after it may not
    // reach the box's edge.
    PrintAt(8, kBoxColumn, boxBlanks);
    PrintAt(8, kBoxColumn, " Final Score on this Drill was");
    PrintNumber(static_cast<int>(progress.score));
    PrintText("Points. ");
    PrintAt(9, kBoxColumn, " There were ");
    PrintWithTemplate("###", {static_cast<int>(session.settings.words)});
    PrintText(" Words in the Drill.          ");
    PrintAt(10, kBoxColumn, " Reading Speed was ");
    PrintWithTemplate("###", {static_cast<int>(session.settings.readingSpeedWpm)});
    PrintText(" WPM.  The ratio of    ");
    PrintAt(11, kBoxColumn, " of Actual Score to a Perfect Score was      ");
    PrintAt(12, kBoxColumn, boxBlanks);
    Locate(12, kBoxColumn);
    PrintWithTemplate("###", {static_cast<int>(session.scoreRatio)});
    PrintText(" Percent. ");
    PrintText(" ");
    // Written over the plural form on row 9. " There was  " has the same 12 characters as " There
    // were ", so the number lands in the same columns.
    if (session.settings.words == 1) {
        PrintAt(9, kBoxColumn, " There was  ");
        PrintWithTemplate("###", {1});
        PrintText(" Word  in the Drill.");
    }

    // The box covers rows 6 to 12 and columns 19 to 63 (19 + 45 - 1). A change to its rows has to
    // be repeated here.
    DrawShadow(6, kBoxColumn, 12, kBoxColumn + static_cast<int>(kBoxWidth) - 1);
    ShowShadowedPrompt(15, 14, 1);
    WaitForEnter();
}

}  // namespace tarvelin
