// SPDX-License-Identifier: GPL-3.0-or-later
// The screen kit, written in the Console operations like any screen of the
// drill program.
#include "console/glyphs.h"
#include "console/screen_kit.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/waiting.h"

namespace tarvelin {
namespace {

constexpr int kScreenWidth = 80;

// The kit's own colours.
constexpr ColourPair kBlockFrame{LightBlue, kKeep};
constexpr ColourPair kBackdropPattern{LightBlue, Blue};
constexpr ColourPair kPanel{LightBlue, kKeep};
constexpr ColourPair kPanelShadow{Black, kKeep};
constexpr ColourPair kBoxShadow{Black, White};
constexpr ColourPair kPagerBar{Yellow, Red};
constexpr ColourPair kHiddenEcho{Blue, Blue};
constexpr ColourPair kTextScreen{kKeep, Blue};

// (80 - length) / 2 with the half column going to the even neighbour.
int HalfOfRest(std::string_view text) {
    return static_cast<int>(std::nearbyint((kScreenWidth - static_cast<double>(text.size())) / 2));
}

bool IsAcceptedMenuCode(int code) {
    switch (code) {
        case 1:
        case kEnterCode:
        case kF1Code:
        case kF3Code:
        case kF5Code:
        case kF7Code:
        case kF10Code:
        case kUpCode:
        case kLeftCode:
        case kRightCode:
        case kDownCode:
        case kShiftF3Code: return true;
        default: return code >= '0' && code <= '9';
    }
}

}  // namespace

void PrintAt(int row, int column, std::string_view text) {
    Locate(row, column);
    PrintText(text);
}

void PrintCentred(int row, std::string_view text) { PrintAt(row, HalfOfRest(text) + 1, text); }

void PrintCentredLeft(int row, std::string_view text) { PrintAt(row, HalfOfRest(text), text); }

void FlushKeys() { DiscardWaitingKeys(); }

bool FlushKeysFinding(std::initializer_list<std::string_view> wanted) {
    const std::vector<std::string> flushed = DiscardWaitingKeys();
    return std::any_of(flushed.begin(), flushed.end(), [&](const std::string& key) {
        return std::find(wanted.begin(), wanted.end(), key) != wanted.end();
    });
}

void FocusOnEnterKey() {
    // The prompt's key, not the Enter a key bar names.
    if (ScreenReaderMode() && !FocusOnText("Enter> To")) FocusOnText("Enter");
}

void WaitForEnter() {
    FlushKeys();
    do {
        FocusOnEnterKey();
    } while (WaitForKeyCode() != "\r");
}

std::string WaitForKey() { return WaitForKeyCode(); }

int ReadMenuKey(const std::function<void()>& endProgram, bool keepTyped) {
    for (;; keepTyped = false) {
        if (!keepTyped) FlushKeys();
        for (;;) {
            std::string key = WaitForKey();
            int first = static_cast<unsigned char>(key[0]);
            // ";", "=" and "?" carry the codes of F1, F3 and F5: not taken typed.
            if (first == kF1Code || first == kF3Code || first == kF5Code) break;
            if (first >= 'A' && first <= 'J') {
                first += 'a' - 'A';
                key[0] = static_cast<char>(first);
            }
            if (first == 'q') {
                if (endProgram) endProgram();
                EndProgram();
            }
            int code = key.size() == 2 ? static_cast<unsigned char>(key[1]) : first;
            if (IsAcceptedMenuCode(code)) return code;
        }
    }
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
    for (int row = 2; row <= 25; ++row) PrintAt(row, 1, pattern);
    DrawBlockFrame();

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
    PrintAt(7, 59, std::string(1, kLowerHalfBlock));
}

void DrawShadow(int top, int left, int bottom, int right) {
    SetColour(kBoxShadow);
    PrintAt(top, right + 1, std::string(1, kLowerHalfBlock));
    for (int row = top + 1; row <= bottom; ++row) PrintAt(row, right + 1, std::string(1, kFullBlock));
    PrintAt(bottom + 1, left + 1, std::string(static_cast<size_t>(std::max(0, right - left + 1)), kUpperHalfBlock));
}

void ShowShadowedPrompt(int row, int foreground, int background) {
    SetColour(foreground, background);
    PrintCentred(row, ContinuePrompt);
    DrawShadow(row, 23, row, 57);
}

void BlinkEnterWord(int colour) {
    Locate(23, 32);
    SetColour(colour);
    PrintText("Enter");
}

void DrawPagerBar() {
    SetColour(kPagerBar);
    const std::string blanks(10, ' ');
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
    ResetTextScreen();
    CopyPage(kSparePage, kWorkingPage);
}

}  // namespace tarvelin
