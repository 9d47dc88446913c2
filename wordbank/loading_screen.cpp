// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the loading screen of one builder pass.
#include "wordbank/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "wordbank/builder.h"

namespace tarvelin {
namespace {

// The loading screen's colours.
constexpr ColourPair kHeadwordText{Red, Green};  // the headword and the count
constexpr ColourPair kMeaningText{Green, Red};

constexpr int kWidth = 40;
constexpr size_t kLastSplitPosition = 35;
const std::string kBlankRow(kWidth, ' ');

std::string Lead(const BuilderDesign& design) { return design.leadingBlank ? " " : ""; }

}  // namespace

void CentreText40(int row, std::string_view text) {
    // lrint rounds halves to the even neighbour.
    long column = std::lrint((kWidth - static_cast<double>(text.size())) / 2) + 1;
    // A text of 5 characters gives 17.5, rounded to 18, and column 19; one of 7 gives 16.5,
    // rounded to 16, and column 17.
    Locate(row, static_cast<int>(column));
    PrintText(text);
}

TwoRows SplitForTwoRows(std::string_view text) {
    // Index 34 is position 35 counted from 1. A blank found at index 30 gives a cut of 31, which
    // keeps the blank at the end of the head.
    size_t blank = text.rfind(' ', kLastSplitPosition - 1);
    size_t cut = blank == std::string_view::npos ? kLastSplitPosition : blank + 1;
    // With no blank in a text shorter than 35 the cut lies past its end, where substr would throw;
    // the min makes the tail empty instead.
    return {std::string(text.substr(0, cut)), std::string(text.substr(std::min(cut, text.size())))};
}

void DrawSpeedCross() {
    // All four rows of the cross are 15 characters wide, so each is centred to column 13 and the
    // arms line up; changing one width would shift that row.
    const std::string arrows = std::string(" Stop") + char(27) + ' ' + char(25) + ' ' + char(26) + "Stop ";
    CentreText40(1, "      Fast     ");
    CentreText40(2, std::string(7, ' ') + char(24) + std::string(7, ' '));
    CentreText40(3, arrows);
    CentreText40(4, "      Slow     ");
    CentreText40(22, "Loading The Lib. #1 Ashgrove DataBase");
}

void BlankRows(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        Locate(row, 1);
        PrintText(kBlankRow);
    }
}

void ShowProgressLabel(const BuilderDesign& design) {
    Locate(design.progressRow, 15);
    PrintText("Reading ");
}

void ShowProgressCount(const BuilderDesign& design, double count) {
    // These colours stay in force afterwards, and a meaning on two rows, which sets none itself,
    // is drawn in them unless the caller changes them in between.
    SetColour(kHeadwordText);
    // The label starts in column 15 and is 8 characters long, so the count follows at 15 + 8 = 23.
    Locate(design.progressRow, 23);
    PrintWithTemplate(design.progressTemplate, {count});
}

void ShowNotice(const BuilderDesign& design, std::string_view headword, double passCounter) {
    if (headword == design.noticeLine) CentreText40(25, headword);
    // The exact comparison works because the counter moves in whole steps: 1 + 33 * 3 = 100. A
    // build starting at 803 does not come here.
    if (passCounter == 100) {
        SetColour(kKeep, Black);
        CentreText40(25, kBlankRow);
    }
}

void ClearPassRows(const BuilderDesign& design) {
    for (int row : design.clearedRows) BlankRows(row, row);
}

void ShowMeaning(const BuilderDesign& design, std::string_view meaning) {
    if (meaning.size() < kWidth) {
        SetColour(kMeaningText);
        CentreText40(16, Lead(design) + std::string(meaning));
        return;
    }
    TwoRows rows = SplitForTwoRows(meaning);
    CentreText40(17, Lead(design) + rows.tail);
    CentreText40(16, Lead(design) + rows.head);
}

void ShowHeadword(const BuilderDesign& design, std::string_view headword) {
    SetColour(kHeadwordText);
    const std::string text(headword);
    if (!design.headwordOnTwoRows) {
        // Up to 38 characters leave room for a blank on either side, 38 + 2 = 40; longer headwords
        // go without.
        CentreText40(design.headwordRow, text.size() <= 38 ? " " + text + " " : text);
    } else if (text.size() < kWidth) {
        // At most 39 characters and the blank in front just fill the 40 columns.
        CentreText40(design.headwordRow, " " + text);
    } else {
        TwoRows rows = SplitForTwoRows(text);
        CentreText40(design.headwordRow + 1, " " + rows.tail);
        CentreText40(design.headwordRow, " " + rows.head);
    }
}

}  // namespace tarvelin
