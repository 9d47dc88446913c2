// SPDX-License-Identifier: GPL-3.0-or-later
// The screen that lists the users' history files, drawn on page 2 so that the
// picture on page 0 stays as it was.
#include <string>

#include "console/console.h"
#include "console/screen_kit.h"
#include "results/results.h"

namespace tarvelin {
namespace {

// The history listing's colours.
constexpr ColourPair kScreenText{White, Blue};
constexpr ColourPair kHeading{Yellow, Red};

constexpr int kListingPage = 2;
const std::string kBandBlanks(80, ' ');
// The title with its blanks; its words fall on columns 30 to 58 of row 3.
const std::string kListingTitle =
    "                             ***Tarvelin DOS User Files***                           ";

}  // namespace

void ShowHistoryFileListing() {
    SetScreenMode(ScreenMode::Text, kListingPage, kListingPage);
    // The whole page is ours, whatever window the caller left (a question's rows 4 to 23).
    ResetTextWindow();
    SetColour(kScreenText);
    ClearTextWindow();
    SetColour(kHeading);
    Locate(2, 1);
    PrintText(kBandBlanks);
    ResetTextWindow();
    // Printed whole it would run five columns onto row 4, which the band covers again.
    Locate(3, 1);
    PrintText(kListingTitle.substr(0, 80));
    Locate(4, 1);
    PrintText(kBandBlanks);
    PrintCentred(25, ContinuePrompt);
    SetColour(kScreenText);
    SetTextWindow(5, 24);
    ShowPreparedScreen("fla sho *.pts");
    // Paged through, the listing ended on the user's Enter or Esc already.
    if (LastCommandExitCode() != kListingEndedByTheUser) WaitForEnter();
    // The callers draw on the whole screen again.
    ResetTextWindow();
    SetScreenMode(ScreenMode::Text, kWorkingPage, kWorkingPage);
}

}  // namespace tarvelin
