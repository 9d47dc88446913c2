// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up introduction: the lattice backdrop drawn unseen on page 1, then
// shown, the framed banner growing from its middle, the title sliding in, and the
// prompt for Enter.
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "users/users.h"

namespace tarvelin {
namespace {

// The introduction's colours.
constexpr ColourPair kBannerFrame{LightRed, Blue};  // the framed banner and the backdrop's frame
constexpr ColourPair kLattice{LightBlue, White};
constexpr ColourPair kShadow{Grey, Black};  // the lattice's shadow
constexpr ColourPair kSlidingTitle{Yellow, Red};
constexpr ColourPair kBannerWords{Yellow, Blue};
constexpr ColourPair kTitleShadow{Grey, Red};
constexpr ColourPair kSettledTitle{LightBlue, Red};
constexpr ColourPair kBackdropPanel{Blue, White};
constexpr ColourPair kPrompt{LightBlue, Blue};  // the Enter prompt and the word-list header
constexpr ColourPair kEnterKey{LightGreen + kBlink, Blue};

// Draws the title screen in two calls that must come in order. DrawTitleBackdrop paints page 1
// while page 0 stays in view; ShowIntroduction copies that page to page 0 and animates there. The
// banner, the sliding title and the settling title then paint over one another at fixed rows and
// columns, so moving one means moving its shadow and the later overprints too. The last step
// blocks until Enter is read.
constexpr int kBackdropPage = 1;
constexpr int kShownPage = 0;

// The header naming the edition's word list, 29 characters between its arrows.
const std::string kWordListHeader = " Edition 4: Verbal Word Bank ";
// 54 characters; with a blank and a pointer at either end they fill the 58 columns between the
// sides of the banner's frame.
const std::string kBannerText = "   G  E  T    T  H  E    A  D  V  A  N  T  A  G  E    ";
const std::string kEnterPrompt = "Please Press <Enter> To Continue . . . . ";

// Waits by playing a tone at the silent frequency, so the length is in Tone's unit.
void Pause(double ticks) { Tone(kSilentFrequency, ticks); }

// The count must not be negative: the cast would turn it into a huge size.
std::string Repeat(char character, int count) { return std::string(static_cast<size_t>(count), character); }

struct BannerLines {
    std::string top;
    std::string middle;
    std::string bottom;
};

BannerLines MakeBannerLines() {
    return {
        std::string("  ") + kDoubleDownRight + Repeat(kDoubleHorizontal, 58) + kDoubleDownLeft + "   ",
        std::string("  ") + kDoubleVertical + " " + kRightPointer + kBannerText + kLeftPointer + " " + kDoubleVertical +
            "    ",
        std::string("  ") + kDoubleUpRight + Repeat(kDoubleHorizontal, 58) + kDoubleUpLeft + "   ",
    };
}

// The framed banner grows from its middle outwards in 32 steps.
void RevealBanner(const BannerLines& lines) {
    SetColour(kBannerFrame);
    for (int k = 0; k <= 31; ++k) {
        Pause(0.3);
        const auto start = static_cast<size_t>(32 - k);
        const auto length = static_cast<size_t>(2 * k);
        PrintCentred(4, lines.top.substr(start, length));
        PrintCentred(5, lines.middle.substr(start, length));
        PrintCentred(6, lines.bottom.substr(start, length));
    }
    SetColour(Green);
    PrintAt(4, 10, std::string(1, kFullBlock));
    SetColour(kShadow);
    PrintAt(7, 12, Repeat(kDoubleCross, 60));
    for (int row = 5; row <= 7; ++row) PrintAt(row, 72, Repeat(kDoubleCross, 2));
}

// The title slides from the top left corner down to row 8, one column a step
// and one row every fifth column; what it passes over is drawn again behind it.
void SlideTitle(const std::string& titleLine) {
    const int width = static_cast<int>(titleLine.size());
    int row = 1;
    int column = 1;
    SavedCells under;
    for (int step = 0; step < 34; ++step) {
        RestoreCells(under);  // nothing yet at the first step
        row = 1 + (step + 4) / 5;
        column = 1 + step;
        under = SaveCells(row, column, row, column + width - 1);
        SetColour(kSlidingTitle);
        PrintAt(row, column, titleLine);
        Pause(0.3);
    }
    Pause(5);
    SleepSeconds(1);
    Pause(9);
    SleepSeconds(1);
    RestoreCells(under);
}

// The title drops to its place on row 22, leaving shadow and lattice behind it.
void SettleTitle(const std::string& titleLine) {
    SetColour(kBannerWords);
    PrintAt(5, 14, kBannerText);
    SleepSeconds(1);
    SetColour(kTitleShadow);
    PrintCentred(21, titleLine);
    SetColour(kShadow);
    PrintCentred(21, Repeat(kDoubleCross, 34));
    Pause(2);
    SetColour(kTitleShadow);
    PrintCentred(22, titleLine);
    SetColour(kLattice);
    PrintCentred(22, Repeat(kDoubleCross, 34));
    Pause(4);
    SetColour(kSettledTitle);
    PrintAt(22, 26, titleLine);
}

}  // namespace

void DrawTitleBackdrop() {
    SetScreenMode(ScreenMode::Text, kBackdropPage, kShownPage);
    SetColour(kLattice);
    ClearScreen();
    const std::string latticeRow = Repeat(kDoubleCross, 80);
    for (int row = 1; row <= 25; ++row) PrintAt(row, 1, latticeRow);

    SetColour(kBackdropPanel);
    for (int row = 9; row <= 20; ++row) PrintAt(row, 21, Repeat(kFullBlock, 37));
    for (int row : {9, 20}) {
        PrintAt(row, 22, std::string(1, kFullBlock));
        PrintAt(row, 59, std::string(1, kFullBlock));
    }

    SetColour(kBannerFrame);
    PrintAt(9, 22, std::string(1, kDoubleDownRight));
    PrintAt(9, 58, std::string(1, kDoubleDownLeft));
    PrintAt(9, 23, Repeat(kDoubleHorizontal, 35));
    PrintAt(20, 22, std::string(1, kDoubleUpRight));
    PrintAt(20, 58, std::string(1, kDoubleUpLeft));
    PrintAt(20, 23, Repeat(kDoubleHorizontal, 35));

    for (int row = 10; row <= 19; ++row) {
        SetColour(Blue);
        PrintAt(row, 22, std::string(1, kFullBlock));
        PrintAt(row, 59, std::string(1, kFullBlock));
        SetColour(kBannerFrame);
        PrintAt(row, 22, std::string(1, kDoubleVertical));
        PrintAt(row, 58, std::string(1, kDoubleVertical));
        SetColour(kShadow);
        PrintAt(row, 60, Repeat(kDoubleCross, 2));
    }

    SetColour(kShadow);
    PrintAt(21, 23, Repeat(kDoubleCross, 39));
    PrintAt(20, 60, Repeat(kDoubleCross, 2));

    SetColour(Blue);
    PrintAt(1, 1, Repeat(kFullBlock, 80));
    for (int row = 1; row <= 25; ++row) {
        PrintAt(row, 1, Repeat(kFullBlock, 2));
        PrintAt(row, 79, Repeat(kFullBlock, 2));
    }
    PrintAt(25, 1, Repeat(kFullBlock, 80));
    Pause(4);
}

void ShowIntroduction(const std::string& titleLine, const std::string& noticeLine) {
    Pause(7);
    SetScreenMode(ScreenMode::Text, kShownPage, kShownPage);
    CopyPage(kBackdropPage, kShownPage);

    RevealBanner(MakeBannerLines());
    SlideTitle(titleLine);
    SettleTitle(titleLine);

    Pause(4);
    SetColour(kPrompt);
    PrintAt(24, 1, Repeat(kBlankGlyph, 80));
    PrintCentred(24, kEnterPrompt);
    PrintCentred(25, noticeLine);

    Tone(440, 0.03);
    Pause(0.3);

    SetColour(kPrompt);
    PrintCentred(10, kRightPointer + kWordListHeader + kLeftPointer);
    SetColour(Red);
    PrintAt(10, 25, std::string(1, kRightPointer));
    PrintAt(10, 55, std::string(1, kLeftPointer));
    Pause(12);

    SetColour(kEnterKey);
    PrintAt(24, 35, "Enter");
    SetColour(kBannerWords);
    FlushKeys();
    do {
        SetFocus(24, 35);
    } while (WaitForKey() != Keys::Enter);
}

}  // namespace tarvelin
