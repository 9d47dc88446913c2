// SPDX-License-Identifier: GPL-3.0-or-later
// The notice of a terminal too small for the screen: the way out it gives
// where Tarvelin runs, and its lines fitted to the terminal's width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/presenter/size_notice.h"
#include "console/presenter/terminal_capabilities.h"

namespace tarvelin {
namespace {

// Checks two pure steps behind the notice: choosing the host from terminal variables, and turning
// a size and a host into lines of text. Both tests walk a table of inputs with the exact result
// wanted, so no terminal is opened and no environment variable is read. The host changes only the
// advice; the opening sentence depends on the size alone.
TEST(SizeNotice, TellsTheWayOutWhereTarvelinRuns) {
    const struct {
        // Rows come first here, while the notice prints columns first: 24, 80 reads "80 x 24".
        int rows, columns;
        TerminalHost host;
        std::vector<std::string> lines;
    } cases[] = {
        {24,
         80,
         TerminalHost::Tmux,
         {"Tarvelin needs a terminal of 80 x 25; this one is 80 x 24.",
          "tmux's status line takes a row: make the window one row taller,",
          "or turn the status line off with: tmux set status off"}},
        {24,
         80,
         TerminalHost::Xterm,
         {"Tarvelin needs a terminal of 80 x 25; this one is 80 x 24.",
          "Make the window one row taller, or start xterm as: xterm -geometry 80x25"}},
        {24,
         80,
         TerminalHost::Window,
         {"Tarvelin needs a terminal of 80 x 25; this one is 80 x 24.", "Make the window one row taller."}},
        {20,
         100,
         TerminalHost::Window,
         {"Tarvelin needs a terminal of 80 x 25; this one is 100 x 20.", "Make the window 5 rows taller."}},
        {30,
         79,
         TerminalHost::Window,
         {"Tarvelin needs a terminal of 80 x 25; this one is 79 x 30.", "Make the window one column wider."}},
        // Narrow: broken between words, never inside a number.
        {10,
         40,
         TerminalHost::Window,
         {"Tarvelin needs a terminal of 80 x 25;", "this one is 40 x 10.", "Make the window 15 rows taller and 40",
          "columns wider."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        const std::vector<std::string> lines = SizeNoticeLines(c.rows, c.columns, c.host);
        EXPECT_EQ(lines, c.lines);
        // Checked on the returned lines, so it still tells when the text above differs. Bytes
        // equal columns because the text is ASCII. At 40 columns the first line stops at 37, as "
        // this" would make it 42.
        for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<size_t>(c.columns)) << line;
    }
}

// An empty variable counts like an unset one, and tmux wins over an xterm version. With both
// multiplexers' variables set, the terminal name decides: "screen" gives Window, "tmux-256color"
// gives Tmux.
TEST(SizeNotice, HostFromTheEnvironment) {
    const char* tmux = "/tmp/tmux-0/default,123,0";
    const char* sty = "1234.pts-0.host";
    // A null pointer stands for a variable that is not set, as getenv returns it.
    const struct {
        const char* term;
        const char* tmux;
        const char* sty;
        const char* xtermVersion;
        TerminalHost host;
    } cases[] = {
        {"tmux-256color", tmux, nullptr, "XTerm(379)", TerminalHost::Tmux},  // tmux inside xterm
        {"xterm", nullptr, nullptr, "XTerm(379)", TerminalHost::Xterm},
        {"xterm-256color", "", "", "", TerminalHost::Window},
        {"xterm-256color", nullptr, nullptr, nullptr, TerminalHost::Window},
        {"screen", tmux, sty, nullptr, TerminalHost::Window},  // GNU screen inside tmux: no status line
        {"tmux-256color", tmux, sty, nullptr, TerminalHost::Tmux},
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalHostOf(c.term, c.tmux, c.sty, c.xtermVersion), c.host) << c.term;
}

}  // namespace
}  // namespace tarvelin
