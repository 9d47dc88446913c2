// SPDX-License-Identifier: GPL-3.0-or-later
// The builders' 40-column loading screen.
#pragma once

#include <string>
#include <string_view>

namespace tarvelin {

struct BuilderDesign;

// Locate(row, centred column) and the text, without a line end. A text longer
// than 41 characters gives a column left of the screen: that Locate fails, is
// skipped, and the text is printed where the cursor stands.
void CentreText40(int row, std::string_view text);

// A text of 40 characters or more on two rows: the head runs up to and including
// the last blank at a position of at most 35; with no such blank it is cut at 35.
struct TwoRows {
    std::string head;
    std::string tail;
};
TwoRows SplitForTwoRows(std::string_view text);

// The speed cross on rows 1 to 4 and the title on row 22, in the colours in force.
void DrawSpeedCross();
// Each row overwritten with 40 blanks in the colours in force.
void BlankRows(int firstRow, int lastRow);

void ShowProgressLabel(const BuilderDesign& design);
void ShowProgressCount(const BuilderDesign& design, double count);
// The notice line on row 25 while its row is shown; wiped on pass 100.
void ShowNotice(const BuilderDesign& design, std::string_view headword, double passCounter);
void ClearPassRows(const BuilderDesign& design);
void ShowMeaning(const BuilderDesign& design, std::string_view meaning);
void ShowHeadword(const BuilderDesign& design, std::string_view headword);

}  // namespace tarvelin
