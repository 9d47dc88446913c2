// SPDX-License-Identifier: GPL-3.0-or-later
// Help and documentation: the pager's keys, and the folder the documentation
// viewer leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/users/users_fixture.h"
#include "users/users.h"

namespace tarvelin {
namespace {

class HelpPages : public UsersConsole {
protected:
    HelpPages() {
        Put("fla.exe", "#!/bin/true\n");
        chmod("fla.exe", 0755);
    }
    // The keys the pager left unread.
    std::string KeysLeft() {
        std::string left;
        for (std::string key = ReadKey(); !key.empty(); key = ReadKey()) left += key.back();
        return left;
    }
    SessionState session;
};

// Keys after the one that quits stay unread; ignored keys each pause five ticks.
TEST_F(HelpPages, OnlyQQuitsAndOnlyTheArrowsTurnPages) {
    struct Case {
        const char* keys;
        std::vector<KeyEvent> presses;
        int pauses;
    };
    const Case cases[] = {
        {"q", {Typed('q')}, 0},
        {"Q", {Typed('Q')}, 0},
        {"Down Up Down q", {kDownKey, kUpKey, kDownKey, Typed('q')}, 0},
        {"h p H P x Enter q", {Typed('h'), Typed('p'), Typed('H'), Typed('P'), Typed('x'), kEnterKey, Typed('q')}, 6},
        {"Down Esc q", {kDownKey, kEscKey, Typed('q')}, 1},
        // Extended keys whose codes are letters': Alt+F10 has q's, PgDn Q's.
        {"Alt+F10", {Key(0, 113, 0, kShiftAlt)}, 0},
        {"PgDn q", {kPgDnKey, Typed('q')}, 1},
    };
    for (const Case& c : cases) {
        PressLater(c.presses + std::vector<KeyEvent>{Typed('z')}, 1, 0.01);
        const int64_t before = machine.link->NowMicros();
        ShowHelp(session);
        const double seconds = (machine.link->NowMicros() - before) / 1e6;
        SleepSeconds(0.5);  // until the z comes
        EXPECT_EQ(KeysLeft(), "z") << c.keys;
        // Each pause but the last is waited out by the next key's.
        const double expected = 1 + std::max(0, c.pauses - 1) * 5 / 18.2;
        EXPECT_NEAR(seconds, expected, 0.15) << c.keys;
        EXPECT_EQ(machine.block->display.activePage, 1) << c.keys;
        EXPECT_EQ(machine.block->display.visiblePage, 1) << c.keys;
        // The pager bar on row 25, in yellow on red.
        EXPECT_NE(RowText(25, 1).find("]=Next Page"), std::string::npos) << c.keys;
        EXPECT_EQ(CellAt(25, 1, 1).attribute, 0x4E) << c.keys;
        SleepSeconds(1);  // the last pause over
    }
}

TEST_F(HelpPages, IgnoredKeysMakeNoPauseWhileTheSoundIsOff) {
    session.soundOff = true;
    PressLater({Typed('x'), Typed('x'), Typed('x'), Typed('q')}, 1, 0.01);
    const int64_t before = machine.link->NowMicros();
    ShowHelp(session);
    EXPECT_NEAR((machine.link->NowMicros() - before) / 1e6, 1.03, 0.05);
}

TEST_F(HelpPages, TheDocumentationReturnsToTheFolderItLeft) {
    std::filesystem::create_directories("scores");
    Put("scores/Usr10001.PTS", "\"ANN\",\"03-01-26\",\"08:00\",10,3,100,30,20\r\n");
    ChangeFolder("scores");
    ShowDocumentation();
    EXPECT_EQ(std::filesystem::current_path().filename(), "scores");
    EXPECT_EQ(machine.block->display.visiblePage, 1);
    EXPECT_EQ(RowText(1, 1), std::string(80, ' '));  // page 1 cleared afterwards
    int channel = FreeChannel();
    OpenFile("Usr10001.PTS", FileMode::Input, channel);
    EXPECT_EQ(ReadField(channel, FieldKind::Text).text, "ANN");
    CloseFile(channel);
}

}  // namespace
}  // namespace tarvelin
