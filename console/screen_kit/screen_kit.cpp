// SPDX-License-Identifier: GPL-3.0-or-later
// The screen kit, written in the Console operations like any screen of the
// drill program.
#include "console/glyphs.h"
#include "console/screen_kit.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "console/key_press.h"
#include "console/waiting.h"

namespace tarvelin {
namespace {

// Draws the frames, panels, shadows and prompts of an 80-column, 25-row text screen, reads the
// keys that answer them, and saves and restores what they cover. Drawing sets a colour and then
// places text through PrintAt, so the order of the colour calls decides how each piece looks. Key
// readers go through WaitForKey, usually after a flush. A whole screen is kept on one spare page,
// where a second save replaces the first, while SaveCells hands its rectangle to the caller.
constexpr int kScreenWidth = 80;

// The kit's own colours.
constexpr ColourPair kBlockFrame{LightBlue, kKeep};
constexpr ColourPair kBackdropPattern{LightBlue, Blue};
constexpr ColourPair kPanel{LightBlue, kKeep};
// Keeping the background lets the backdrop's blue show in the empty half of the shadow's half
// blocks.
constexpr ColourPair kPanelShadow{Black, kKeep};
constexpr ColourPair kBoxShadow{Black, White};
constexpr ColourPair kPagerBar{Yellow, Red};
constexpr ColourPair kHiddenEcho{Blue, Blue};
constexpr ColourPair kTextScreen{kKeep, Blue};

// (80 - length) / 2 with the half column going to the even neighbour.
int HalfOfRest(std::string_view text) {
    // nearbyint sends halves to the even number in the default rounding mode: 35 characters leave
    // 22.5, which becomes 22, and 33 leave 23.5, which becomes 24.
    return static_cast<int>(std::nearbyint((kScreenWidth - static_cast<double>(text.size())) / 2));
}

// The keys the menu reader hands back, each the one key its code stands for.
constexpr KeyPress kMenuKeys[] = {Keys::Enter,
                                  Keys::Up,
                                  Keys::Down,
                                  Keys::Left,
                                  Keys::Right,
                                  Keys::F1,
                                  Keys::F3,
                                  Keys::F5,
                                  Keys::F7,
                                  Keys::F10,
                                  Keys::ShiftF3,
                                  Keys::CtrlA,
                                  KeyPress::Typed('0'),
                                  KeyPress::Typed('1'),
                                  KeyPress::Typed('2'),
                                  KeyPress::Typed('3'),
                                  KeyPress::Typed('4'),
                                  KeyPress::Typed('5'),
                                  KeyPress::Typed('6'),
                                  KeyPress::Typed('7'),
                                  KeyPress::Typed('8'),
                                  KeyPress::Typed('9')};

}  // namespace

void PrintAt(int row, int column, std::string_view text) {
    Locate(row, column);
    PrintText(text);
}

void PrintCentred(int row, std::string_view text) { PrintAt(row, HalfOfRest(text) + 1, text); }

// Text of more than 78 characters would start left of column 1.
void PrintCentredLeft(int row, std::string_view text) { PrintAt(row, HalfOfRest(text), text); }

void FlushKeys() { DiscardWaitingKeys(); }

// Every waiting key is discarded, whether or not a wanted one is found.
bool FlushKeysFinding(std::initializer_list<KeyPress> wanted) {
    const std::vector<KeyPress> flushed = DiscardWaitingKeys();
    return std::any_of(flushed.begin(), flushed.end(),
                       [&](KeyPress key) { return std::find(wanted.begin(), wanted.end(), key) != wanted.end(); });
}

void FocusOnEnterKey() {
    // The prompt's key, not the Enter a key bar names.
    if (ScreenReaderMode() && !FocusOnText("Enter> To")) FocusOnText("Enter");
}

void WaitForEnter() {
    // A key typed before the prompt appeared must not answer it.
    FlushKeys();
    do {
        // Set again on each round, because WaitForKeyPress forgets the focus whenever it returns a
        // key.
        FocusOnEnterKey();
    } while (WaitForKey() != Keys::Enter);
}

KeyPress WaitForKey() { return WaitForKeyPress(); }

KeyPress ReadMenuKey(const std::function<void()>& endProgram, bool keepTyped) {
    // The outer loop starts over with a flush, so keepTyped spares typed keys on the first round
    // only. Keys that are merely ignored stay in the inner loop and flush nothing.
    for (;; keepTyped = false) {
        if (!keepTyped) FlushKeys();
        for (;;) {
            const KeyPress key = WaitForKey();
            // ";", "=" and "?" carry the codes of F1, F3 and F5: not taken typed.
            if (key == KeyPress::Typed(';') || key == KeyPress::Typed('=') || key == KeyPress::Typed('?')) break;
            // Typed capitals A to J count as small letters, so "A", "D" and "H"
            // do not pass for F7, F10 and Up; "K", "M", "P" and "V" do pass for
            // Left, Right, Down and Shift+F3.
            if (!key.IsExtended() && key.Code() >= 'A' && key.Code() <= 'J') continue;
            if (key == KeyPress::Typed('q')) {
                // An empty endProgram is allowed; EndProgram then does the ending alone.
                if (endProgram) endProgram();
                EndProgram();
            }
            const int code = SharedKeyCode(key);
            for (const KeyPress menuKey : kMenuKeys) {
                // Hands back the table's key, not the one pressed, so callers can compare with
                // Keys::Left even when a "K" was typed.
                if (menuKey.Code() == code) return menuKey;
            }
        }
    }
}

int ScrolledTop(KeyPress key, int top, int pageLines, int lastTop) {
    if (key == Keys::Up) top -= 1;
    if (key == Keys::Down) top += 1;
    if (key == Keys::PgUp) top -= pageLines;
    if (key == Keys::PgDn) top += pageLines;
    if (key == Keys::Home) top = 0;
    if (key == Keys::End) top = lastTop;
    // Needs lastTop of at least 0. From top 5, PgUp with 20 page lines gives -15, which becomes 0;
    // other keys leave top as it was, within the limits.
    return std::clamp(top, 0, lastTop);
}

void DrawBlockFrame() {
    SetColour(kBlockFrame);
    const std::string fullRow(kScreenWidth, kFullBlock);
    const std::string edge(2, kFullBlock);
    PrintAt(1, 1, fullRow);
    for (int row = 1; row <= 25; ++row) {
        PrintAt(row, 1, edge);
        PrintAt(row, kScreenWidth - 1, edge);
    }
    PrintAt(25, 1, fullRow);
}

void DrawPanelBackdrop() {
    SetTextWindow(1, 25);
    SetColour(kBackdropPattern);
    const std::string pattern(kScreenWidth, kLightHorizontal);
    // Row 1 is left out because the frame drawn next fills it completely.
    for (int row = 2; row <= 25; ++row) PrintAt(row, 1, pattern);
    DrawBlockFrame();

    // The panel covers columns 21 to 58; the two PrintText calls after it carry on from the
    // cursor, with the shadow in 59 and a blank in 60.
    const std::string panel(38, kFullBlock);
    for (int row = 7; row <= 13; ++row) {
        SetColour(kPanel);
        PrintAt(row, 21, panel);
        SetColour(kPanelShadow);
        PrintText(std::string(1, kFullBlock));
        PrintText(std::string(1, kBlankGlyph));
    }
    SetColour(kPanelShadow);
    PrintAt(14, 21, " ");
    PrintText(std::string(38, kUpperHalfBlock));
    PrintText(std::string(1, kBlankGlyph));
    // Must follow the loop: it replaces the full block in the shadow's top cell, so the shadow
    // starts half a row below the panel's top.
    PrintAt(7, 59, std::string(1, kLowerHalfBlock));
}

void DrawShadow(int top, int left, int bottom, int right) {
    SetColour(kBoxShadow);
    PrintAt(top, right + 1, std::string(1, kLowerHalfBlock));
    for (int row = top + 1; row <= bottom; ++row) PrintAt(row, right + 1, std::string(1, kFullBlock));
    // The shadow takes one row below and one column right of the box, so whoever saves the cells
    // under a box must include both. A box over columns 23 to 57 has its bottom shadow in 24 to
    // 58. The max keeps a negative width from becoming a huge size.
    PrintAt(bottom + 1, left + 1, std::string(static_cast<size_t>(std::max(0, right - left + 1)), kUpperHalfBlock));
}

void ShowShadowedPrompt(int row, int foreground, int background) {
    SetColour(foreground, background);
    PrintCentred(row, ContinuePrompt);
    // Columns 23 and 57 are where PrintCentred puts the 35-character prompt; they must change
    // along with its text. The shadow's colours, not the caller's, are left in force.
    DrawShadow(row, 23, row, 57);
}

void BlinkEnterWord(int colour) {
    // Where "Enter" stands when ContinuePrompt is centred on row 23: the prompt starts in column
    // 23 and the E is its tenth character.
    Locate(23, 32);
    SetColour(colour);
    PrintText("Enter");
}

void DrawPagerBar() {
    SetColour(kPagerBar);
    const std::string blanks(10, ' ');
    // The pieces add up to exactly 80 characters, so a changed label needs its blanks adjusted.
    PrintAt(25, 1,
            blanks + "[ " + kUpArrow + " ]=Previous Page    [ " + kDownArrow + " ]=Next Page     " + blanks +
                " [Q]uit          ");
    // Whatever the next key echoes stays invisible.
    SetColour(kHiddenEcho);
}

void SaveScreen() { CopyPage(kWorkingPage, kSparePage); }

void ResetTextScreen() {
    SetColour(kTextScreen);
    ClearScreen();
    SetScreenMode(ScreenMode::Text, kWorkingPage, kWorkingPage);
}

void RestoreScreen() {
    // The reset comes first because it clears the working page; after the copy it would wipe the
    // restored picture. The spare page keeps its contents.
    ResetTextScreen();
    CopyPage(kSparePage, kWorkingPage);
}

SavedCells SaveCells(int top, int left, int bottom, int right) {
    // Left 70 and right 85 give 80 - 70 + 1 = 11 columns. Only the right edge is cut; the rows
    // must lie on the screen.
    SavedCells saved{top, left, std::max(0, std::min(right, kScreenWidth) - left + 1), {}};
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column < left + saved.width; ++column) {
            saved.cells.push_back({CellCharacter(row, column), CellAttribute(row, column)});
        }
    }
    return saved;
}

void RestoreCells(const SavedCells& saved) {
    for (size_t i = 0; i < saved.cells.size(); ++i) {
        // Undoes the row-by-row order of SaveCells: with top 9, left 9 and width 65, cell 70 goes
        // to row 10, column 14. A width of 0 comes with no cells, so the division is not reached.
        const int row = saved.top + static_cast<int>(i) / saved.width;
        const int column = saved.left + static_cast<int>(i) % saved.width;
        SetColour(AttributeColours(saved.cells[i].attribute));
        PrintAt(row, column, std::string(1, static_cast<char>(saved.cells[i].character)));
    }
}

}  // namespace tarvelin
