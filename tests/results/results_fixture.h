// SPDX-License-Identifier: GPL-3.0-or-later
// A simulated machine in a scratch folder for the result screens: a session of
// one user, history files written as text, keys typed later, and the pages read
// back (text cells, graphics pixels and the graphics page's printed letters).
#pragma once

#include <string>
#include <vector>

#include "console/machine/machine_block.h"
#include "mainflow/session_state.h"
#include "tests/console/scratch_folder.h"
#include "tests/console/screen_pictures.h"

namespace tarvelin {

// One history line in the stored format.
inline std::string HistoryLine(const std::string& user, const std::string& date, const std::string& time, int words,
                               int choices, int speed, long perfect, long score) {
    return "\"" + user + "\",\"" + date + "\",\"" + time + "\"," + std::to_string(words) + "," +
           std::to_string(choices) + "," + std::to_string(speed) + "," + std::to_string(perfect) + "," +
           std::to_string(score) + "\r\n";
}

class ResultsConsole : public ScratchFolderConsole {
protected:
    static constexpr const char* kHistoryFile = "Usr12345.PTS";

    ResultsConsole() {
        session.userName = "ANN LEE";
        session.historyFileName = kHistoryFile;
        session.settings = DrillSettings{20, 4, 150};
        session.perfectScore = 120;
    }

    // Keys `gapSeconds` apart, the first `delaySeconds` from now: later than any
    // flush of the screen before them.
    void PressLater(const std::vector<KeyEvent>& keys, double delaySeconds = 120, double gapSeconds = 60) {
        int64_t at = machine.link->NowMicros() + static_cast<int64_t>(delaySeconds * 1e6);
        for (const KeyEvent& key : keys) {
            machine.link->Script({{at, key}});
            at += static_cast<int64_t>(gapSeconds * 1e6);
        }
    }

    // History lines of `scores` (oldest first), each with a perfect score of 5000.
    static std::string ScoreLines(const std::vector<long>& scores) {
        std::string text;
        for (long score : scores) text += HistoryLine("ANN LEE", "03-15-94", "14:07", 20, 4, 150, 5000, score);
        return text;
    }

    int Attribute(int row, int column, int page = 0) const { return CellAt(row, column, page).attribute; }
    int Pixel(int x, int y, int page = 0) const { return machine.block->display.graphics[page].pixels[y][x]; }
    // The letters printed on a graphics page, a cell drawn over showing as a blank.
    std::string GraphicsRow(int row, int page = 0) const {
        std::string text;
        for (const Cell& cell : machine.block->display.graphics[page].text[row - 1]) {
            text += cell.character == 0 ? ' ' : static_cast<char>(cell.character);
        }
        return text;
    }
    uint32_t TonesQueued() const { return machine.block->speaker.queued.load(); }

    SessionState session;
    DrillProgress progress;
};

}  // namespace tarvelin
