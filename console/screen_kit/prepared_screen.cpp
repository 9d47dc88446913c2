// SPDX-License-Identifier: GPL-3.0-or-later
// The screen utility's pictures, and the one box that tells when it cannot show
// them: the interpreter's line would land on whatever screen is there.
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_kit.h"

namespace tarvelin {
namespace {

constexpr int kTop = 9;  // inside the listing's text window of rows 5 to 24
constexpr int kWidth = 64;
constexpr int kLeft = (80 - kWidth) / 2 + 1;
constexpr ColourPair kTroubleBox{Yellow, Red};

struct CoveredCell {
    int character;
    int attribute;
};

// The box's rows and its shadow's, as they stood.
std::vector<CoveredCell> CellsUnder(int bottom) {
    std::vector<CoveredCell> cells;
    for (int row = kTop; row <= bottom + 1; ++row) {
        for (int column = kLeft; column <= kLeft + kWidth; ++column) {
            cells.push_back({CellCharacter(row, column), CellAttribute(row, column)});
        }
    }
    return cells;
}

void PutBack(const std::vector<CoveredCell>& cells) {
    size_t next = 0;
    for (int row = kTop; next < cells.size(); ++row) {
        for (int column = kLeft; column <= kLeft + kWidth; ++column) {
            const CoveredCell& cell = cells[next++];
            SetColour(AttributeColours(cell.attribute));
            PrintAt(row, column, std::string(1, static_cast<char>(cell.character)));
        }
    }
}

void TellUtilityTrouble(const std::string& trouble) {
    const std::vector<std::string> lines = {"",
                                            " The screen utility cannot show its pictures:",
                                            " " + trouble.substr(0, kWidth - 2) + ".",
                                            " Tarvelin goes on without them.",
                                            "",
                                            std::string((kWidth - ContinuePrompt.size()) / 2, ' ') + ContinuePrompt,
                                            ""};
    const int bottom = kTop + static_cast<int>(lines.size()) - 1;
    const ColourPair colour = ColourInForce();
    const int row = CursorRow();
    const int column = CursorColumn();
    const std::vector<CoveredCell> covered = CellsUnder(bottom);
    {
        ScreenChangesTogether together;
        SetColour(kTroubleBox);
        int line = kTop;
        for (std::string text : lines) {
            text.resize(kWidth, ' ');
            PrintAt(line++, kLeft, text);
        }
        DrawShadow(kTop, kLeft, bottom, kLeft + kWidth - 1);
    }
    WaitForEnter();
    {
        ScreenChangesTogether together;
        PutBack(covered);
        SetColour(colour);
        Locate(row, column);
    }
}

}  // namespace

void ShowPreparedScreen(std::string_view commandLine) {
    if (std::string trouble = RunShowingCommand(commandLine); !trouble.empty()) TellUtilityTrouble(trouble);
}

}  // namespace tarvelin
