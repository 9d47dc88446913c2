// SPDX-License-Identifier: GPL-3.0-or-later
// The screen utility's pictures: a utility that cannot show them is told once,
// in a box that gives back what it covered, never as the interpreter's line
// over the caller's screen; a command typed for the interpreter keeps its line.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_kit.h"
#include "tests/console/scratch_folder.h"

namespace tarvelin {
namespace {

constexpr int kPictureSlot = 25;
constexpr int kPictureScan = 88;  // F12, trapped to look at the screen while the box waits
constexpr int64_t kSecond = 1000000;

class PreparedScreen : public ScratchFolderConsole {
protected:
    PreparedScreen() {
        // Only this folder's programs: none beside the test's executable.
        setenv("TARVELIN_PROGRAM_FOLDER", folder.c_str(), 1);
        SetColour(3, 2);
        ClearScreen();
        for (int row = 1; row <= 24; ++row) {
            PrintAt(row, 1, "the caller's screen, row " + std::to_string(row));
        }
        SetColour(27, 5);  // blinking, to see the colour given back whole
        PrintAt(12, 40, "blinking here");
        Locate(7, 9);
        DefineTrapKey(kPictureSlot, 0, kPictureScan);
        OnKeyTrap(kPictureSlot, [this] {
            for (int row = 1; row <= 25; ++row) rowsWhileWaiting.push_back(RowText(row));
        });
        SetKeyTrap(kPictureSlot, TrapState::On);
        before = Page();
    }
    ~PreparedScreen() override { unsetenv("TARVELIN_PROGRAM_FOLDER"); }

    std::vector<std::pair<int, int>> Page() const {
        std::vector<std::pair<int, int>> cells;
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                cells.emplace_back(CellAt(row, column).character, CellAt(row, column).attribute);
            }
        }
        return cells;
    }
    bool WaitingShowed(const std::string& text) const {
        for (const std::string& row : rowsWhileWaiting) {
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // A look at the screen after a second, Enter after two.
    void LookThenEnter() {
        const int64_t now = machine.link->NowMicros();
        machine.link->Script({{now + kSecond, Key(0, kPictureScan)}, {now + 2 * kSecond, kEnterKey}});
    }
    void ExpectScreenAsBefore(const char* after) {
        EXPECT_EQ(Page(), before) << after;
        EXPECT_EQ(CursorRow(), 7) << after;
        EXPECT_EQ(CursorColumn(), 9) << after;
        EXPECT_EQ(ColourInForce().foreground, 27) << after;
        EXPECT_EQ(ColourInForce().background, 5) << after;
    }

    std::vector<std::pair<int, int>> before;
    std::vector<std::string> rowsWhileWaiting;
};

TEST_F(PreparedScreen, AMissingUtilityIsToldOnceAndTheScreenIsGivenBack) {
    LookThenEnter();
    ShowPreparedScreen("FLA left.com");
    ASSERT_FALSE(rowsWhileWaiting.empty()) << "no box waited for Enter";
    EXPECT_TRUE(WaitingShowed(" The screen utility cannot show its pictures:"));
    EXPECT_TRUE(WaitingShowed(" FLA was not found."));
    EXPECT_TRUE(WaitingShowed(ContinuePrompt));
    EXPECT_FALSE(WaitingShowed("Bad command"));
    EXPECT_EQ(rowsWhileWaiting[6], RowText(7)) << "the cursor's row is not written on";
    ExpectScreenAsBefore("the box");

    // Told once: the next pictures go by unseen, with no key to wait for.
    ShowPreparedScreen("FLA Flip.COM");
    ShowPreparedScreen("fla sho *.pts");
    ExpectScreenAsBefore("a second failure");

    // A line for the interpreter itself keeps the interpreter's own answer.
    RunCommand("FLA Flip.COM");
    EXPECT_EQ(RowText(7).substr(8, 24), "Bad command or file name");
}

TEST_F(PreparedScreen, AUtilityThatIsThereShowsNoBoxAndItsFirstFailureStillIsTold) {
    const std::string utility = (folder / "fla.exe").string();
    Put(utility, "#!/bin/true\n");
    chmod(utility.c_str(), 0755);
    ShowPreparedScreen("FLA L");
    ExpectScreenAsBefore("a utility that ran");

    std::filesystem::remove(utility);
    LookThenEnter();
    ShowPreparedScreen("FLA L.COM");
    EXPECT_TRUE(WaitingShowed(" FLA was not found."));
    ExpectScreenAsBefore("the box");
}

}  // namespace
}  // namespace tarvelin
