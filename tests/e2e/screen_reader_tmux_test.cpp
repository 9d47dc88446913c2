// SPDX-License-Identifier: GPL-3.0-or-later
// A standard drill done as a screen-reader user does it, in a tmux pane with
// TARVELIN_SCREEN_READER=1: on every screen that waits, the terminal's cursor
// stands on the item in focus, no cell shows a block or shade glyph, and the
// highlighted choice is marked by a ">" as well as by its colours. Each case
// checks one stretch of the run, so that the stretches run side by side.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/drill_scenario.h"
#include "tests/e2e/tmux_server.h"

namespace tarvelin {
namespace {

// Code points of UTF-8 text, one a terminal column.
std::u32string Decoded(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
        out += code;
        i += static_cast<size_t>(length);
    }
    return out;
}

std::string Narrow(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

struct Pane {
    std::vector<std::u32string> rows;  // 25 rows of 80 columns
    int cursorRow = 0;                 // 1-based
    int cursorColumn = 0;

    std::string Text(int row) const { return Narrow(rows[static_cast<size_t>(row - 1)]); }
    bool Shows(const std::string& text) const {
        for (int row = 1; row <= 25; ++row) {
            if (Text(row).find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string Dump() const {
        std::string dump;
        for (int row = 1; row <= 25; ++row) dump += Text(row) + "\n";
        return dump + "cursor " + std::to_string(cursorRow) + "," + std::to_string(cursorColumn);
    }
};

struct TmuxDrill : TmuxServer {
    // The cursor and the rows in one command list, which tmux runs whole
    // between two reads of the pane's output: asked apart, a frame drawn in
    // between would give the rows before it with the cursor after it.
    Pane Capture() const {
        Pane pane;
        const std::string both = Run("display -p -t drill '#{cursor_y} #{cursor_x}' \\; capture-pane -p -t drill");
        std::sscanf(both.c_str(), "%d %d", &pane.cursorRow, &pane.cursorColumn);
        ++pane.cursorRow;
        ++pane.cursorColumn;
        const size_t cursorLineEnd = both.find('\n');
        const std::string text = cursorLineEnd == std::string::npos ? "" : both.substr(cursorLineEnd + 1);
        for (size_t at = 0; at < text.size() && pane.rows.size() < 25;) {
            const size_t end = text.find('\n', at);
            std::u32string row = Decoded(text.substr(at, end - at));
            row.resize(80, U' ');
            pane.rows.push_back(row);
            at = end == std::string::npos ? text.size() : end + 1;
        }
        pane.rows.resize(25, std::u32string(80, U' '));
        return pane;
    }
    void Keys(const std::string& keys) const { Run("send-keys -t drill " + keys); }
};

// One screen that waits: how it is known, where the cursor must stand, the keys
// that leave it.
struct Stop {
    const char* screen;
    const char* shows;
    int row;
    int firstColumn, lastColumn;
    const char* keys;  // for tmux send-keys
};

bool HasBlockGlyph(const Pane& pane) {
    for (const std::u32string& row : pane.rows) {
        for (char32_t c : row) {
            if (c >= U'\u2580' && c <= U'\u259F') return true;
        }
    }
    return false;
}

// The number key of the right choice of the question on the pane.
int RightChoice(const Pane& pane, const std::vector<BankEntryText>& bank, int choices) {
    const std::string box = pane.Text(6);
    const size_t number = box.find("No.");
    const size_t start = box.find("  ", number + 4);
    const size_t end = box.rfind(" ?");
    if (number == std::string::npos || start == std::string::npos || end == std::string::npos) return 0;
    const std::string headword = box.substr(start + 2, end - start - 2);
    for (const BankEntryText& entry : bank) {
        if (entry.headword != headword) continue;
        for (int k = 1; k <= choices; ++k) {
            const std::string shown = Trimmed(pane.Text(kFirstChoiceRow + k - 1).substr(4));
            for (const std::string& meaning : entry.meanings) {
                if (!shown.empty() && Trimmed(meaning) == shown) return k;
            }
        }
    }
    return 0;
}

constexpr int kWords = 5;
constexpr int kChoices = 3;

// The run, one user's way through it: the set-up's waiting screens, the
// questions, and the results' screens.
const Stop kSetUp[] = {
    {"introduction", "Please Press <Enter>", 24, 35, 35, "Enter"},
    {"new user name", "Type A New User-name", 18, 49, 49, "A n n Enter"},
    {"any key", "Press Any <Key>", 20, 33, 33, "Space"},
    {"reading speed", "Set Reading Speed", 9, 50, 52, "Down Down Down Down"},
    {"reading speed 20", "Set Reading Speed        20", 9, 51, 51, "Enter"},
    {"number of words", "Set Number of Words", 10, 50, 52, "Down Down Down Down"},
    {"five words", "Number of Words       5", 10, 52, 52, "Enter"},
    {"number of choices", "Set Number of Choices", 11, 51, 52, "Down Down Down Down Down Down Down"},
    {"three choices", "Number of Choices     3", 11, 52, 52, "Enter"},
    {"set-up done", "Press <Enter> To Continue..", 12, 35, 35, "Enter"},
    {"reading measurement", "Skip The Reading Measurement", 23, 15, 15, "Enter"},
    {"announcement", "Attention: Ann", 24, 31, 31, "Enter"},
    {"start prompt", "When You Are Set To Begin The Drill", 13, 37, 37, "Enter"},
};
const Stop kResults[] = {
    {"final score", "Final Score on this Drill was", 15, 32, 32, "Enter"},
    {"learning curve", "T H E    L E A R N I N G   C U R V E", 23, 32, 32, "Enter"},
    {"chart", "Points by drill: 1:", 25, 32, 32, "Enter"},
    {"statistics", "Ann'S Drill Statistics", 25, 38, 38, "Enter"},
    {"another drill", "<F7=End This Session>", 18, 32, 32, "F7"},
};
constexpr int kSetUpSteps = static_cast<int>(std::size(kSetUp));
constexpr int kSteps = kSetUpSteps + kWords + static_cast<int>(std::size(kResults));

class ScreenReaderDrill : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_EQ(InstallProgramFolder(tmux.folder.path), 0);
    }

    // Checks the steps [first, end) of the run. The run goes the same way in
    // every case, the steps before `first` passed with the same keys at the
    // same pace but unchecked, so the cases can run side by side.
    void CheckSteps(int first, int end) {
        // Checked from its first step, the run starts at the launcher, as a user's
        // does. A later stretch needs the set-up's screens only to get there: its
        // bank is built on a fast clock under the rig, the drill program started alone.
        std::string program = "qvq.exe";
        if (first > 0) {
            RigRun builders;
            builders.seed = kReplaySeed;
            StartProgram(builders, tmux.folder.path, tmux.folder.path + "/qvq.exe", 20);
            ASSERT_TRUE(IntroductionWaits(builders)) << ScreenDump(builders);
            StopProgram(builders);
            program = "tarvelin.exe";
        }
        // 26 rows with tmux's status line: a pane of 80 x 25.
        tmux.Run("new-session -d -x 80 -y 26 -s drill -e TARVELIN_SCREEN_READER=1 -e TERM=tmux-256color \"cd '" +
                 tmux.folder.path + "' && exec ./" + program + "\"");
        for (int step = 0; step < end; ++step) {
            ASSERT_NO_FATAL_FAILURE(Step(step, step >= first));
        }
    }

    // Waits until the screen shows `stop.shows` and the cursor stands in its
    // place. A checked screen that shows with the cursor elsewhere fails the
    // check but goes on; one that never shows ends the test.
    void Reach(const Stop& stop, Pane& pane, bool checked) const {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool shown = false;
        for (;;) {
            pane = tmux.Capture();
            shown = pane.Shows(stop.shows);
            const bool onFocus = pane.cursorRow == stop.row && pane.cursorColumn >= stop.firstColumn &&
                                 pane.cursorColumn <= stop.lastColumn;
            if (shown && onFocus) break;
            // A screen is drawn a while before it waits: the cursor is looked
            // at for a few seconds after the text shows.
            if (std::chrono::steady_clock::now() > giveUp) {
                ASSERT_TRUE(shown) << stop.screen << " never showed\n" << pane.Dump();
                if (checked) {
                    ADD_FAILURE() << stop.screen << ": the cursor is not on the item in focus\n" << pane.Dump();
                }
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        // The focus is named just before the wait's flush: a key sent at once
        // could be flushed (a loaded machine may take a while to get there).
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    void Pass(const Stop& stop, bool checked) {
        Pane pane;
        ASSERT_NO_FATAL_FAILURE(Reach(stop, pane, checked));
        if (checked) {
            EXPECT_FALSE(HasBlockGlyph(pane)) << stop.screen << "\n" << pane.Dump();
        }
        // One key at a time: each screen flushes what came before it asked.
        for (const std::string& key : Split(stop.keys, ' ')) {
            if (key.empty()) continue;
            tmux.Keys(key);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
    }

    // Unchecked, the right choice is typed at once, without the highlight.
    void Answer(int question, bool checked) {
        SCOPED_TRACE("question " + std::to_string(question));
        if (bank.empty()) bank = ReadBank(tmux.folder.path + "/scores");
        ASSERT_FALSE(bank.empty());
        Pane pane;
        ASSERT_NO_FATAL_FAILURE(Reach({"question", "Remaining", kFirstChoiceRow, 2, 2, ""}, pane, checked));
        if (checked) {
            const std::string box = pane.Text(6);
            ASSERT_EQ(std::atoi(box.c_str() + box.find("No.") + 3), question) << pane.Dump();
            EXPECT_FALSE(HasBlockGlyph(pane)) << pane.Dump();
            tmux.Keys("Down");
            // Marked by a character too; waited for whole, since the cursor passes
            // that cell while the line is drawn.
            ASSERT_NO_FATAL_FAILURE(Reach({"highlight", " 1.>", kFirstChoiceRow, 5, 5, ""}, pane, checked));
            EXPECT_EQ(pane.rows[kFirstChoiceRow - 1][3], U'>');
        }
        const int right = RightChoice(pane, bank, kChoices);
        ASSERT_NE(right, 0) << pane.Dump();
        tmux.Keys(std::string(1, ChoiceLabel(right)));
        ASSERT_NO_FATAL_FAILURE(Pass({"correct answer", "Y O U R  S E L E C T I O N", 23, 32, 32, "Enter"}, checked));
    }

    void Step(int step, bool checked) {
        if (step < kSetUpSteps) {
            Pass(kSetUp[step], checked);
        } else if (step < kSetUpSteps + kWords) {
            Answer(step - kSetUpSteps + 1, checked);
        } else {
            Pass(kResults[step - kSetUpSteps - kWords], checked);
        }
    }

    TmuxDrill tmux;
    std::vector<BankEntryText> bank;
};

// Two stretches of about even length: the later one passes the set-up again,
// which takes as long as checking it. Together they are the whole run.
TEST_F(ScreenReaderDrill, EveryWaitingScreenOfTheSetUpHasTheCursorOnItsFocus) {
    ASSERT_NO_FATAL_FAILURE(CheckSteps(0, kSetUpSteps));
}

TEST_F(ScreenReaderDrill, EveryWaitingScreenOfTheDrillAndItsResultsHasTheCursorOnItsFocus) {
    ASSERT_NO_FATAL_FAILURE(CheckSteps(kSetUpSteps, kSteps));
}

}  // namespace
}  // namespace tarvelin
