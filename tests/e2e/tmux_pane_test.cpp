// SPDX-License-Identifier: GPL-3.0-or-later
// A program on a real terminal, in a tmux pane of a tmux server of its own:
// the pane one row short (tmux's status line), the notice with tmux's advice,
// the pane title never touched, the program going on once the pane fits; the
// pane closed under the drill program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tests/e2e/drill_scenario.h"
#include "tests/e2e/tmux_server.h"

namespace tarvelin {
namespace {

bool WaitFor(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(TmuxPane, OneRowShortPaneTellsTheWayOutAndKeepsItsTitle) {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    TmuxServer tmux;
    const std::string go = tmux.folder.path + "/go";
    // The program waits for the title to be set, so that any change it made would show.
    tmux.Run("new-session -d -x 80 -y 24 -s drill \"while [ ! -e '" + go + "' ]; do sleep 0.02; done; exec '" +
             E2eProgram("key_echo.exe") + "'\"");
    tmux.Run("select-pane -t drill -T 'our title'");
    ASSERT_EQ(tmux.Run("display -p -t drill '#{pane_height} #{pane_title}'"), "24 our title\n");
    WriteFile(go, "");

    std::string screen;
    const auto capture = [&] { return screen = tmux.Run("capture-pane -p -t drill"); };
    ASSERT_TRUE(WaitFor([&] { return capture().find("tmux set status off") != std::string::npos; })) << screen;
    EXPECT_EQ(screen.substr(0, screen.find('\n')), "Tarvelin needs a terminal of 80 x 25; this one is 80 x 24.");
    EXPECT_NE(screen.find("tmux's status line takes a row"), std::string::npos) << screen;

    tmux.Run("resize-window -t drill -x 80 -y 25");
    ASSERT_TRUE(WaitFor([&] { return capture().substr(0, 6) == "ready\n"; })) << screen;
    tmux.Run("send-keys -t drill a");
    ASSERT_TRUE(WaitFor([&] { return capture().find("ready\n97\n") == 0; })) << screen;
    EXPECT_EQ(tmux.Run("display -p -t drill '#{pane_title}'"), "our title\n") << "no question became a title";
    tmux.Run("send-keys -t drill q");
}

// The window closed under the drill program: it ends as its own end leaves the
// folder (the bank deleted, the program files under their hidden names).
TEST(TmuxPane, ClosingThePaneTidiesTheProgramFolder) {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    TmuxServer tmux;
    const std::string programs = tmux.folder.path + "/programs";
    std::filesystem::create_directories(programs);
    ASSERT_EQ(InstallProgramFolder(programs), 0);
    tmux.Run("new-session -d -x 80 -y 25 -s drill \"cd '" + programs + "' && exec ./qvq.exe\"");
    std::string screen;
    const auto capture = [&] { return screen = tmux.Run("capture-pane -p -t drill"); };
    ASSERT_TRUE(WaitFor([&] { return capture().find("Please Press <Enter> To Continue") != std::string::npos; }))
        << screen;
    ASSERT_NE(ProgramEndLeftovers(programs), "") << "the bank and the working names while it runs";
    tmux.Run("kill-pane -t drill");
    EXPECT_TRUE(WaitFor([&] { return ProgramEndLeftovers(programs).empty(); })) << ProgramEndLeftovers(programs);
}

}  // namespace
}  // namespace tarvelin
