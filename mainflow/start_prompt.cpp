// SPDX-License-Identifier: GPL-3.0-or-later
// The start prompt before the first question of every drill: the speed-reader
// banner runs across the screen, then a white box asks for Enter or c.
#include <algorithm>
#include <array>
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "drill/drill.h"
#include "mainflow/drill_screens.h"
#include "mainflow/event_keys.h"

namespace tarvelin {
namespace {

// The start prompt's colours.
constexpr ColourPair kKeyHint{White, Blue};
constexpr ColourPair kKeyHintWord{Black, White};
constexpr ColourPair kBannerColour{Yellow, Red};
constexpr ColourPair kBoxShadow{Grey, White};
constexpr ColourPair kReviewNote{Yellow, Blue};
constexpr ColourPair kPromptText{Blue, White};
constexpr ColourPair kPromptAfterSoundKey{LightRed, Blue};

const std::string kBanner = std::string(1, kRightPointer) + " Be A Speed Reader! " + kLeftPointer;

// Waits by playing a tone at the silent frequency, so the length is counted in the same ticks as
// the audible signals.
void Pause(double ticks) { Tone(kSilentFrequency, ticks); }

void DrawKeyHint() {
    SetColour(kKeyHint);
    PrintAt(25, 1, std::string(80, ' '));
    PrintCentred(25, "<Up> & <Down> Arrows To Hi-light, And <Right> & <Left> Arrows To Accept");
    SetColour(kKeyHintWord);
    // Overprints part of the line just drawn: its 71 characters start in column 5 when centred on
    // 80, which puts this word at column 28. A change to the hint's wording moves it.
    PrintAt(25, 28, " Hi-light,");
    SetColour(kKeyHint);
}

// Down and to the right from (5, 4) to (22, 55), then left along row 22 to column 29.
void AnimateBanner() {
    // Row 0 means no banner has been drawn yet, so the first pass has nothing to erase.
    int lastRow = 0;
    int lastColumn = 0;
    for (int row = 5; row <= 22; ++row) {
        const int column = 4 + 3 * (row - 5);
        if (lastRow != 0) {
            SetColour(kKeep, Blue);
            PrintAt(lastRow, lastColumn, std::string(26, ' '));
        }
        SetColour(kBannerColour);
        PrintAt(row, column, kBanner);
        Pause(1.5);
        lastRow = row;
        lastColumn = column;
    }
    // The slide starts 7 columns left of where the descent ended (55), and 7 blanks follow the
    // 22-character banner: at column 48 it fills 48 to 69 and the blanks clear 70 to 76, the old
    // tail. Later steps move one column, so the same blanks are more than enough.
    for (int column = 48; column >= 29; --column) {
        SetColour(kBannerColour);
        PrintAt(22, column, kBanner);
        SetColour(kKeep, Blue);
        PrintText(std::string(7, ' '));
        Pause(0.5);
    }
}

void DrawWhiteBox() {
    for (int row = 8; row <= 14; ++row) {
        SetColour(kKeep, White);
        PrintCentred(row, std::string(40, ' '));
        SetColour(Grey);
        // The shadow sits one row down and just right of the box, which spans columns 21 to 60.
        PrintAt(row + 1, 61, std::string(1, kFullBlock));
    }
    SetColour(kBoxShadow);
    PrintAt(15, 22, std::string(40, kUpperHalfBlock));
}

// Prints in whatever colour the caller has set, since the prompt is drawn in one colour at first
// and in another after the sound key.
void PrintPromptTexts(const SessionState& session) {
    PrintCentred(9, "Attention: " + session.userName);
    PrintCentred(11, "When You Are Set To Begin The Drill ");
    PrintCentred(13, " Press <Enter> or <c>* ");
    PrintCentred(23, "*Note: Pressing <c> Begins Drill And Also <C>lears Screen Of Remarks");
}

// A review drill says so here whichever way it began (from the set-up, whose
// screen said so too, or straight from the another-drill prompt).
void ShowReviewDrillNote(const DrillProgress& progress) {
    // Slot value 0 stands for a drawn word, so a table that is empty or all zeros is an ordinary
    // drill and gets no note.
    if (std::none_of(progress.reviewWords.begin(), progress.reviewWords.end(), [](double w) { return w != 0; })) return;
    SetColour(kReviewNote);
    PrintCentred(18, " Review drill: your words first ");
}

}  // namespace

KeyPress RunStartPrompt(SessionState& session, DrillProgress& progress) {
    // OnSoundKey reads this flag: while it is set, S during the banner does not start the
    // countdown again.
    progress.startPromptActive = true;
    FlushKeys();
    DrawDrillHeader(session, progress);
    DrawKeyHint();

    DefineSoundKey();
    SetKeyTrap(kSoundKeySlot, TrapState::On);
    SetKeyTrap(kEscKeySlot, TrapState::On);

    AnimateBanner();
    DrawWhiteBox();
    ShowReviewDrillNote(progress);
    SetColour(kPromptText);
    PrintPromptTexts(session);
    SetColour(LightGreen + kBlink);
    PrintAt(13, 37, "Enter");
    SetColour(BrightWhite);
    SetCursor(CursorVisibility::Visible);

    for (;;) {
        // With the trap off, S arrives through WaitForKey and is handled below, where the prompt
        // is redrawn as well; the trap serves only while the banner runs.
        SetKeyTrap(kSoundKeySlot, TrapState::Off);
        SetFocus(13, 37);
        const KeyPress key = WaitForKey();
        if (key.IsLetter('s')) {
            ResetTextWindow();
            SetTimerTrap(TrapState::Off);
            PrintAt(2, 2, "<s>");
            DrawDrillHeader(session, progress);
            ToggleSound(session);
            SetColour(kPromptAfterSoundKey);
            PrintPromptTexts(session);
            SetColour(kBannerColour);
            PrintCentred(22, kBanner);
            ShowReviewDrillNote(progress);
            SetColour(kKeep, Blue);
        } else if (key == Keys::Enter || key == Keys::Space || key.IsLetter('c')) {
            // Cleared on the only way out of the loop, so that S during the questions can resume a
            // running countdown.
            progress.startPromptActive = false;
            return key;
        }
    }
}

}  // namespace tarvelin
