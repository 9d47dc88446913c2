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
    const SavedCells covered = SaveCells(kTop, kLeft, bottom + 1, kLeft + kWidth);  // with the shadow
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
        RestoreCells(covered);
        SetColour(colour);
        Locate(row, column);
    }
}

}  // namespace

void ShowPreparedScreen(std::string_view commandLine) {
    if (std::string trouble = RunShowingCommand(commandLine); !trouble.empty()) TellUtilityTrouble(trouble);
}

}  // namespace tarvelin
