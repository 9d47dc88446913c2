// SPDX-License-Identifier: GPL-3.0-or-later
// A hosted program and its presenter on a pseudo-terminal, played into a real
// terminal emulator: what stays on the terminal when the run ends, a run with
// no usable terminal, a presenter killed outright, and a graphics page sent as
// a picture to a terminal that says it shows them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/machine/machine_link.h"
#include "console/presenter/colour_mapping.h"
#include "console/waiting.h"
#include "tests/console/chart_page.h"
#include "tests/console/coverage.h"
#include "tests/console/picture_decoders.h"
#include "tests/console/terminal_emulator.h"

namespace tarvelin {
namespace {

// Long enough for any loaded machine; only a hang ever waits this long.
constexpr int kSilenceMillis = 30000;

struct Session {
    pid_t presenter = -1;
    int terminal = -1;      // the pseudo-terminal's master side
    std::string output;     // all the presenter sent
    int rows = kFrameRows;  // the terminal's size at the start
    int columns = kFrameColumns;
    Emulator emulator;

    Session() = default;
    Session(int startRows, int startColumns, bool alternateScreen = true)
        : rows(startRows), columns(startColumns), emulator(startRows, startColumns, alternateScreen) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (terminal >= 0) close(terminal);
    }
};

// Starts `body` as a program that hosts its own machine, on a new 80 x 25
// pseudo-terminal in `modes` (the system's defaults when null). As under a
// shell, the presenter does not lead the terminal's session: its death alone
// does not hang the terminal up.
void StartHosted(Session& session, const std::function<void()>& body, const termios* modes = nullptr,
                 const char* term = "xterm-256color", bool inputFromNull = false, const char* locale = "C.UTF-8") {
    winsize size{static_cast<unsigned short>(session.rows), static_cast<unsigned short>(session.columns), 0, 0};
    int slave = -1;
    ASSERT_EQ(openpty(&session.terminal, &slave, nullptr, modes, &size), 0) << "openpty";
    session.presenter = fork();
    ASSERT_GE(session.presenter, 0) << "fork";
    if (session.presenter == 0) {
        close(session.terminal);
        dup2(inputFromNull ? open("/dev/null", O_RDONLY) : slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        close(slave);
        setenv("TERM", term, 1);
        setenv("LC_ALL", locale, 1);
        unsetenv("TARVELIN_MACHINE_FD");
        ExitFlushingCoverage(RunConsoleProgram(0, nullptr, body));
    }
    close(slave);
}

enum class Read { Done, Closed, Silent };

// Plays what the presenter sends into the emulator until `done` holds, the
// terminal closes (no process has it open any more), or nothing comes for long.
Read ReadUntil(Session& session, const std::function<bool()>& done) {
    while (!done()) {
        pollfd fd{session.terminal, POLLIN, 0};
        if (poll(&fd, 1, kSilenceMillis) <= 0) return Read::Silent;
        char buffer[4096];
        const ssize_t n = read(session.terminal, buffer, sizeof buffer);
        if (n <= 0) return Read::Closed;
        const std::string bytes(buffer, static_cast<size_t>(n));
        session.output += bytes;
        session.emulator.Feed(bytes);
    }
    return Read::Done;
}

Read ReadToTheEnd(Session& session) {
    return ReadUntil(session, [] { return false; });
}

// Reads until the presenter has sent nothing for a moment: it waits then.
void ReadUntilQuiet(Session& session) {
    for (;;) {
        pollfd fd{session.terminal, POLLIN, 0};
        if (poll(&fd, 1, 50) <= 0) return;
        char buffer[4096];
        const ssize_t n = read(session.terminal, buffer, sizeof buffer);
        if (n <= 0) return;
        const std::string bytes(buffer, static_cast<size_t>(n));
        session.output += bytes;
        session.emulator.Feed(bytes);
    }
}

int ExitStatus(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

std::string ScreenDump(const Emulator& emulator) {
    std::string dump;
    for (int row = 0; row < kFrameRows; ++row) dump += "|" + emulator.RowText(row) + "\n";
    return dump;
}

void ShowErrorScreen() {
    SetColour(15, 1);
    ClearScreen();
    Locate(10, 10);
    PrintText("This file is missing.");
    Locate(11, 13);
    PrintText("QV-Rwrds.{E}");
    Locate(13, 10);
    PrintText("You should probably re-install Tarvelin.");
}

// With an alternate screen the text goes where the cursor was before the run;
// without one (the Linux console) the program's screen gives way to it from
// the top. Either way a clean line waits below it with the cursor.
TEST(PresenterHosted, LastScreenStaysOnTheTerminalAsText) {
    for (const char* term : {"xterm-256color", "linux"}) {
        SCOPED_TRACE(term);
        Session session(kFrameRows, kFrameColumns, std::string_view(term) != "linux");
        StartHosted(session, ShowErrorScreen, nullptr, term);
        ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
        const int status = ExitStatus(session.presenter);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        const Emulator& shown = session.emulator;
        EXPECT_FALSE(shown.alternateScreen);
        const size_t altAsEscape = session.output.find("\x1b[?1036h");
        EXPECT_LT(session.output.find("\x1b[?1036s"), altAsEscape) << "the user's setting saved first";
        EXPECT_NE(altAsEscape, std::string::npos) << "Alt keys sent as ESC and the key while it runs";
        EXPECT_GT(session.output.find("\x1b[?1036r"), altAsEscape) << "and as before at the end";
        // The blank rows above the text are dropped.
        EXPECT_EQ(shown.RowText(0), "         This file is missing.") << ScreenDump(shown);
        EXPECT_EQ(shown.RowText(1), "            QV-Rwrds.{E}");
        EXPECT_EQ(shown.RowText(2), "");
        EXPECT_EQ(shown.RowText(3), "         You should probably re-install Tarvelin.");
        for (int row = 4; row < kFrameRows; ++row) EXPECT_EQ(shown.RowText(row), "") << "row " << row;
        EXPECT_EQ(shown.Cursor().row, 4);
        EXPECT_EQ(shown.Cursor().col, 0);
        const VTermScreenCell below = shown.CellAt(4, 0);
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&below.bg)) << "the line below in the terminal's colours";
    }
}

TEST(PresenterHosted, ClearedLastScreenLeavesNothing) {
    Session session;
    StartHosted(session, [] {
        ShowErrorScreen();
        SetColour(7, 0);
        ClearScreen();
    });
    ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
    ExitStatus(session.presenter);
    EXPECT_FALSE(session.emulator.alternateScreen);
    for (int row = 0; row < kFrameRows; ++row) EXPECT_EQ(session.emulator.RowText(row), "") << "row " << row;
    EXPECT_EQ(session.emulator.Cursor().row, 0) << "nothing printed, not even blank lines";
}

// Output to a pipe, a dumb terminal, input from elsewhere: the program ends at
// once with one line saying why, instead of running unseen.
TEST(PresenterHosted, WithoutAUsableTerminalEndsWithAMessage) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        unsetenv("TARVELIN_MACHINE_FD");
        setenv("TERM", "xterm-256color", 1);
        ExitFlushingCoverage(RunConsoleProgram(0, nullptr, [] { PrintText("ran"); }));
    }
    close(pipeEnds[1]);
    std::string piped;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) piped.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = ExitStatus(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
    EXPECT_EQ(piped, "tarvelin: standard output is not a terminal (Tarvelin needs a full-screen terminal)\n");

    const struct {
        const char* term;
        bool inputFromNull;
        const char* message;
    } onTerminal[] = {
        {"dumb", false, "tarvelin: TERM is \"dumb\" (Tarvelin needs a full-screen terminal)\r\n"},
        {"xterm-256color", true,
         "tarvelin: standard input is not a terminal (Tarvelin needs a full-screen terminal)\r\n"},
    };
    for (const auto& c : onTerminal) {
        SCOPED_TRACE(c.message);
        Session session;
        StartHosted(
            session, [] { PrintText("ran"); }, nullptr, c.term, c.inputFromNull);
        ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
        status = ExitStatus(session.presenter);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
        EXPECT_EQ(session.output, c.message);
    }
}

// A locale whose character set is not UTF-8, on a terminal that is not the
// Linux console: the screen goes out as UTF-8 all the same, and one line at
// the end says why it may have looked wrong.
TEST(PresenterHosted, LocaleWithoutUtf8EndsWithAWarning) {
    Session session;
    StartHosted(
        session,
        [] {
            Locate(1, 1);
            PrintText("\xC9\xCD\xBB");  // ╔═╗
        },
        nullptr, "xterm-256color", false, "C");
    ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
    ExitStatus(session.presenter);
    EXPECT_NE(session.output.find("╔═╗"), std::string::npos) << "lines and boxes still as UTF-8";
    const std::string warning = "tarvelin: the locale's character set is ANSI_X3.4-1968, not UTF-8";
    const size_t at = session.output.find(warning);
    ASSERT_NE(at, std::string::npos) << session.output.substr(session.output.size() - 200);
    EXPECT_EQ(session.output.find("\r\n", at), session.output.size() - 2) << "one line, the last";
}

bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

// SIGKILL leaves the presenter no chance to restore anything: the program it
// hosted, told by its parent-death signal, puts the terminal back.
TEST(PresenterHosted, KilledPresenterLeavesTheTerminalUsable) {
    // The orphaned program is ours to wait for.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    termios modes{};
    {
        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(tcgetattr(slave, &modes), 0);  // a fresh terminal's ordinary modes
        close(master);
        close(slave);
    }
    Session session;
    StartHosted(
        session,
        [] {
            Locate(1, 1);
            PrintText("Waiting for a key");
            for (;;) WaitForKeyPress();
        },
        &modes);
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(0) == "Waiting for a key"; }), Read::Done)
        << ScreenDump(session.emulator);
    termios during{};
    ASSERT_EQ(tcgetattr(session.terminal, &during), 0);
    ASSERT_FALSE(SameModes(during, modes)) << "the presenter put the terminal in raw mode";
    ASSERT_TRUE(session.emulator.alternateScreen);

    kill(session.presenter, SIGKILL);
    const int status = ExitStatus(session.presenter);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const size_t killedAt = session.output.size();
    ASSERT_EQ(ReadUntil(session, [&] { return session.output.find("\x1b[?1049l", killedAt) != std::string::npos; }),
              Read::Done)
        << "no leave-alternate-screen sequence after the kill";
    EXPECT_NE(session.output.find("\x1b[?1036r", killedAt), std::string::npos) << "Alt keys as the user had them";
    termios after{};
    ASSERT_EQ(tcgetattr(session.terminal, &after), 0);
    EXPECT_TRUE(SameModes(after, modes)) << "the terminal's modes are back";
    EXPECT_FALSE(session.emulator.alternateScreen);

    // The program ends with it; it was the last to have the terminal open.
    EXPECT_EQ(ReadToTheEnd(session), Read::Closed);
    int programStatus = 0;
    const pid_t program = waitpid(-1, &programStatus, 0);
    EXPECT_GT(program, 0);
    EXPECT_TRUE(WIFSIGNALED(programStatus) && WTERMSIG(programStatus) == SIGTERM) << programStatus;
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

int64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The presenter does not lead the terminal's session, so the kernel tells it
// nothing of a new size: it is told as a shell's terminal would be.
void Resize(Session& session, int rows, int columns) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ASSERT_EQ(ioctl(session.terminal, TIOCSWINSZ, &size), 0);
    session.emulator.Resize(rows, columns);
    kill(session.presenter, SIGWINCH);
}

void Type(Session& session, const std::string& bytes) {
    ASSERT_EQ(write(session.terminal, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

bool Sent(const Session& session, const std::string& bytes, size_t from = 0) {
    return session.output.find(bytes, from) != std::string::npos;
}

// The chart page's pixels as the machine holds them.
std::vector<int> ChartPixels() {
    SimulatedMachine machine;
    AttachMachine(*machine.link);
    DrawChartPage();
    DetachMachine();
    const GraphicsPage& page = machine.block->display.graphics[0];
    return std::vector<int>(&page.pixels[0][0], &page.pixels[0][0] + kGraphicsWidth * kGraphicsHeight);
}

// The PC colour of each pixel of the kitty images sent, one per cell row.
std::vector<int> KittyPixels(const std::string& output) {
    std::vector<int> pixels(kGraphicsWidth * kGraphicsHeight, -1);
    for (const KittyImage& image : ReadKittyImages(output)) {
        if (image.row < 0 || image.row >= kScreenRows || image.keys.count("a") == 0 || image.keys.at("a") != "T" ||
            image.rgb.size() != size_t{kGraphicsWidth} * kCellPixelHeight * 3) {
            continue;
        }
        for (size_t i = 0; i < image.rgb.size() / 3; ++i) {
            for (int pc = 0; pc < 16; ++pc) {
                const Rgb& rgb = kPcPalette[pc];
                if (image.rgb[3 * i] == rgb.red && image.rgb[3 * i + 1] == rgb.green &&
                    image.rgb[3 * i + 2] == rgb.blue) {
                    pixels[image.row * kGraphicsWidth * kCellPixelHeight + i] = pc;
                }
            }
        }
    }
    return pixels;
}

// The terminal is asked at start; it answers that it shows pictures (and its
// cell size); the graphics page then arrives as a picture of its very pixels.
TEST(PresenterHosted, GraphicsPageGoesToAPictureTerminalInItsPixels) {
    const std::vector<int> chart = ChartPixels();
    const struct {
        const char* name;
        const char* answers;
    } terminals[] = {
        {"sixel", "\x1b[6;14;8t\x1b[?62;4;22c"},
        {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c"},
    };
    for (const auto& terminal : terminals) {
        SCOPED_TRACE(terminal.name);
        const bool sixel = std::string_view(terminal.name) == "sixel";
        Session session;
        StartHosted(session, [] {
            DrawChartPage();
            WaitForKeyPress();
        });
        ASSERT_EQ(ReadUntil(session, [&] { return session.output.find("\x1b[c") != std::string::npos; }), Read::Done)
            << "the presenter asks the terminal";
        EXPECT_EQ(session.output.find("\x1b[6n"), std::string::npos) << "never the cursor position";
        const size_t asked = session.output.size();
        ASSERT_EQ(write(session.terminal, terminal.answers, strlen(terminal.answers)),
                  static_cast<ssize_t>(strlen(terminal.answers)));
        std::vector<int> shown;
        const Read read = ReadUntil(session, [&] {
            const std::string sent = session.output.substr(asked);
            if (sixel) {
                Canvas canvas(kGraphicsWidth, kGraphicsHeight);
                PaintSixels(sent, canvas, kCellPixelHeight);
                shown = canvas.pixels;
            } else {
                shown = KittyPixels(sent);
            }
            return shown == chart;
        });
        int wrong = 0;
        for (size_t i = 0; i < chart.size() && wrong < 5; ++i) {
            if (shown.size() == chart.size() && shown[i] != chart[i]) {
                ++wrong;
                ADD_FAILURE() << "pixel " << i % kGraphicsWidth << "," << i / kGraphicsWidth << " shows " << shown[i]
                              << ", the page " << chart[i];
            }
        }
        ASSERT_EQ(read, Read::Done) << "the picture never matched the page";

        // Too small: the picture goes before the notice, which it would cover.
        const size_t pictureAt = session.output.size();
        Resize(session, kFrameRows - 1, kFrameColumns);
        ASSERT_EQ(ReadUntil(session, [&] { return Sent(session, "needs a terminal", pictureAt); }), Read::Done);
        const std::string toNotice =
            session.output.substr(pictureAt, session.output.find("needs a terminal", pictureAt) - pictureAt);
        if (sixel) {
            EXPECT_NE(toNotice.find("\x1b[1;1H" + std::string(kFrameColumns, ' ')), std::string::npos)
                << "sixel pixels written over";
        } else {
            EXPECT_EQ(ReadKittyImages(toNotice).size(), size_t{kScreenRows}) << "each row's image removed";
        }
        const size_t backAt = session.output.size();
        Resize(session, kFrameRows, kFrameColumns);
        ASSERT_EQ(ReadUntil(session, [&] { return Sent(session, sixel ? "\x1bP" : "\x1b_G", backAt); }), Read::Done);
        ReadUntilQuiet(session);

        const size_t shownAt = session.output.size();
        ASSERT_EQ(write(session.terminal, "\r", 1), 1);
        ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
        const int status = ExitStatus(session.presenter);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        if (!sixel) {
            EXPECT_EQ(ReadKittyImages(session.output.substr(shownAt)).size(), size_t{kScreenRows})
                << "each row's image removed at the end";
        }
    }
}

// While the notice of a too small terminal shows, a key typed waits and the
// program's clock stands; both go on once the terminal is big enough again.
TEST(PresenterHosted, TooSmallTerminalPausesTheProgram) {
    Session session;
    StartHosted(session, [] {
        // The machine clock runs behind the real one by the time it stood still.
        const int64_t behindAtStart = MonotonicMicros() - MachineNow();
        Locate(1, 1);
        PrintText("ready");
        const std::string key = WaitForKeyPress().Text();
        const int64_t takenAt = MonotonicMicros();
        const int64_t stood = MonotonicMicros() - MachineNow() - behindAtStart;
        Locate(2, 1);
        PrintText("key " + key + " taken at " + std::to_string(takenAt) + " clock stood " + std::to_string(stood));
    });
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(0) == "ready"; }), Read::Done)
        << ScreenDump(session.emulator);
    const size_t before = session.output.size();
    Resize(session, 10, 40);
    ASSERT_EQ(ReadUntil(session, [&] { return Sent(session, "needs a terminal", before); }), Read::Done);
    const int64_t noticeSeenAt = MonotonicMicros();
    ReadUntilQuiet(session);
    for (const auto& [row, column] : {std::pair{0, 0}, {0, 39}, {9, 20}}) {  // a letter, the line's end, a blank row
        const VTermColor background = session.emulator.CellAt(row, column).bg;
        EXPECT_TRUE(VTERM_COLOR_IS_INDEXED(&background) && background.indexed.idx == k256OfPc[0])
            << "the notice is on black, as every screen: cell " << row << "," << column;
    }
    Type(session, "x");
    usleep(200000);  // time for a key that is not held back to reach the program
    const int64_t resizedAt = MonotonicMicros();
    Resize(session, kFrameRows, kFrameColumns);
    ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
    EXPECT_EQ(ExitStatus(session.presenter), 0);

    long long takenAt = 0, stood = 0;
    ASSERT_EQ(
        std::sscanf(session.emulator.RowText(1).c_str(), "key x taken at %lld clock stood %lld", &takenAt, &stood), 2)
        << ScreenDump(session.emulator);
    EXPECT_GE(takenAt, resizedAt) << "the key reached the program while it could not be seen";
    // The pause began before the notice was seen and ended after the resize.
    EXPECT_GE(stood, resizedAt - noticeSeenAt - 1000) << "the clock ran while the program could not be seen";
    EXPECT_FALSE(Sent(session, "\x1b[8;")) << "a size the user chose is not undone";
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Stopped and continued from outside, the presenter sets its modes again, but
// the user's own Alt setting is saved once: a second save would keep ours.
TEST(PresenterHosted, ContinuedPresenterSavesTheAltSettingOnce) {
    Session session;
    StartHosted(session, [] {
        Locate(1, 1);
        PrintText("ready");
        WaitForKeyPress();
    });
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(0) == "ready"; }), Read::Done);
    kill(session.presenter, SIGSTOP);
    kill(session.presenter, SIGCONT);
    ASSERT_EQ(ReadUntil(session, [&] { return Count(session.output, "\x1b[?1036h") == 2; }), Read::Done)
        << "the modes set again";
    Type(session, "x");
    ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
    ExitStatus(session.presenter);
    EXPECT_EQ(Count(session.output, "\x1b[?1036s"), 1u);
    EXPECT_GT(session.output.rfind("\x1b[?1036r"), session.output.rfind("\x1b[?1036h"));
}

// Too small at start (80 x 24, the common default): the terminal is asked once
// to grow, the notice says how, and the program goes on once it fits.
TEST(PresenterHosted, TooSmallAtStartIsAskedOnceToGrow) {
    Session session(24, 80);
    StartHosted(session, [] {
        Locate(1, 1);
        PrintText("ready");
        PrintText(WaitForKeyPress().Text());
    });
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(1) == "Make the window one row taller."; }),
              Read::Done)
        << ScreenDump(session.emulator);
    EXPECT_EQ(session.emulator.RowText(0), "Tarvelin needs a terminal of 80 x 25; this one is 80 x 24.");
    Resize(session, 20, 80);
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(1) == "Make the window 5 rows taller."; }),
              Read::Done)
        << ScreenDump(session.emulator);
    Resize(session, kFrameRows, kFrameColumns);
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(0) == "ready"; }), Read::Done)
        << ScreenDump(session.emulator);
    Type(session, "x");
    ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
    EXPECT_EQ(ExitStatus(session.presenter), 0);
    const size_t asked = session.output.find("\x1b[8;25;80t");
    ASSERT_NE(asked, std::string::npos) << "asked to become 80 x 25";
    EXPECT_EQ(session.output.find("\x1b[8;", asked + 1), std::string::npos) << "once only";
    EXPECT_EQ(session.emulator.RowText(0), "readyx");
}

// Over a slow link the answers to the start-up questions come after their
// time: they are taken as "no", and never turn into keys.
TEST(PresenterHosted, LateAnswersNeverBecomeKeys) {
    for (const int delayMillis : {300, 2000}) {
        SCOPED_TRACE(delayMillis);
        Session session;
        StartHosted(session, [] {
            Locate(1, 1);
            PrintText("ready");
            std::string typed;
            for (std::string key; key != "A";) typed += key = WaitForKeyPress().Text();
            Locate(2, 1);
            PrintText(typed);
        });
        ASSERT_EQ(ReadUntil(session, [&] { return Sent(session, "\x1b[c") && session.emulator.RowText(0) == "ready"; }),
                  Read::Done);
        usleep(delayMillis * 1000);
        Type(session,
             "\x1b_Gi=31;ENOTSUPPORTED:\x1b\\\x1bP1+r524742=38;2;%lu;%lu;%lum\x1b\\\x1b[6;16;8t"
             "\x1b[4;400;640t\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4;6;9;15;22c");
        ReadUntilQuiet(session);
        Type(session, "A");
        ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
        EXPECT_EQ(ExitStatus(session.presenter), 0);
        EXPECT_EQ(session.emulator.RowText(1), "A") << ScreenDump(session.emulator);
    }
}

TEST(PresenterHosted, LargerTerminalShowsTheScreenInItsMiddle) {
    Session session(31, 100);
    StartHosted(session, [] {
        Locate(1, 1);
        PrintText("top left");
        Locate(25, 73);
        PrintText("corner");
        WaitForKeyPress();
    });
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(27) == std::string(82, ' ') + "corner"; }),
              Read::Done)
        << ScreenDump(session.emulator);
    EXPECT_EQ(session.emulator.RowText(3), std::string(10, ' ') + "top left");
    for (int row : {0, 1, 2, 28, 29, 30}) EXPECT_EQ(session.emulator.RowText(row), "") << "row " << row;
    // The margin is black, as a PC's border, whatever the terminal's own background.
    const struct { int row, column; } margin[] = {{0, 0}, {0, 99}, {3, 0}, {3, 9}, {3, 90}, {27, 99}, {30, 50}};
    for (const auto& cell : margin) {
        const VTermColor background = session.emulator.CellAt(cell.row, cell.column).bg;
        EXPECT_TRUE(VTERM_COLOR_IS_INDEXED(&background) && background.indexed.idx == k256OfPc[0])
            << "cell " << cell.row << "," << cell.column;
    }
    Type(session, "x");
    EXPECT_EQ(ReadToTheEnd(session), Read::Closed);
    ExitStatus(session.presenter);
}

// One row more than the screen (GNU screen's default window in a 26-row
// terminal): the margin is the last row alone, and the screen starts at the top.
TEST(PresenterHosted, OneRowTallerTerminalHasTheMarginBelow) {
    Session session(kFrameRows + 1, kFrameColumns);
    StartHosted(session, [] {
        Locate(1, 1);
        PrintText("top left");
        Locate(25, 1);
        PrintText("last row");
        WaitForKeyPress();
    });
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(24) == "last row"; }), Read::Done)
        << ScreenDump(session.emulator);
    EXPECT_EQ(session.emulator.RowText(0), "top left");
    EXPECT_EQ(session.emulator.RowText(25), "");
    const VTermColor background = session.emulator.CellAt(25, 40).bg;
    EXPECT_TRUE(VTERM_COLOR_IS_INDEXED(&background) && background.indexed.idx == k256OfPc[0]);
    Type(session, "x");
    EXPECT_EQ(ReadToTheEnd(session), Read::Closed);
    ExitStatus(session.presenter);
}

// A terminal that answers the kitty keyboard protocol's query gets it turned
// on, and off again before the alternate screen is left. With the machine's
// Caps Lock off, S typed with the keyboard's Caps Lock on is still the S key.
TEST(PresenterHosted, KittyKeysWhereTheTerminalAnswers) {
    Session session;
    StartHosted(session, [] {
        bool soundKey = false;
        DefineTrapKey(16, 0, 31);
        OnKeyTrap(16, [&] { soundKey = true; });
        SetKeyTrap(16, TrapState::On);
        ClearLockFlags(64);
        Locate(1, 1);
        PrintText("ready");
        const std::string key = WaitForKeyPress().Text();
        Locate(2, 1);
        PrintText(std::string(soundKey ? "S key" : "no S key") + ", then " + key);
    });
    ASSERT_EQ(ReadUntil(session, [&] { return Sent(session, "\x1b[?u"); }), Read::Done) << "the protocol is asked for";
    Type(session, "\x1b[?0u");
    ASSERT_EQ(ReadUntil(session, [&] { return Sent(session, "\x1b[>13u"); }), Read::Done) << "and turned on";
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(0) == "ready"; }), Read::Done);
    Type(session, "\x1b[115;65u\x1b[97;65u");  // s and a with the keyboard's Caps Lock on
    ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
    EXPECT_EQ(ExitStatus(session.presenter), 0);
    EXPECT_EQ(session.emulator.RowText(1), "S key, then a") << ScreenDump(session.emulator);
    const size_t off = session.output.rfind("\x1b[<u");
    ASSERT_NE(off, std::string::npos) << "turned off at the end";
    EXPECT_LT(off, session.output.rfind("\x1b[?1049l")) << "before the alternate screen, whose modes they are";
}

TEST(PresenterHosted, TerminalWithoutKittyKeysIsLeftAsItIs) {
    Session session;
    StartHosted(session, [] {
        Locate(1, 1);
        PrintText("ready");
        PrintText(WaitForKeyPress().Text());
    });
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(0) == "ready"; }), Read::Done);
    Type(session, "\x1b[?62;22cA");  // device attributes, as such a terminal may say, then a key
    ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
    EXPECT_EQ(session.emulator.RowText(0), "readyA");
    EXPECT_FALSE(Sent(session, "\x1b[>13u")) << "never turned on";
    EXPECT_FALSE(Sent(session, "\x1b[<u")) << "so never off";
}

// Over a slow link or on a busy machine a key's bytes come in pieces: each
// sequence parted after its ESC by 60 ms still reads as its key, and a lone
// Esc as Esc.
TEST(PresenterHosted, SequencesPartedAfterTheirEscReadAsTheirKeys) {
    Session session;
    StartHosted(session, [] {
        Locate(1, 1);
        PrintText("ready");
        std::string scans;
        for (KeyPress key = WaitForKeyPress(); key != KeyPress::Typed('x'); key = WaitForKeyPress()) {
            scans += std::to_string(key.Code()) + " ";
        }
        Locate(2, 1);
        PrintText(scans);
    });
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(0) == "ready"; }), Read::Done);
    Type(session, "\x1b[?62;22c");  // the device attributes: no more answers are awaited
    ReadUntilQuiet(session);
    const char* const keys[] = {"OP",   "OQ",   "OR",   "OS", "[15~", "[17~", "[18~", "[19~", "[20~",
                                "[21~", "[23~", "[24~", "[A", "[B",   "[C",   "[D",   ""};
    for (const char* rest : keys) {
        Type(session, "\x1b");
        usleep(60000);
        Type(session, rest);
    }
    usleep(200000);  // the lone Esc's wait runs out
    Type(session, "x");
    ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
    EXPECT_EQ(ExitStatus(session.presenter), 0);
    EXPECT_EQ(session.emulator.RowText(1), "59 60 61 62 63 64 65 66 67 68 133 134 72 80 77 75 27")
        << ScreenDump(session.emulator);
}

// The program that gives the terminal back after its presenter was killed
// turns the protocol off too.
TEST(PresenterHosted, KilledPresenterTurnsKittyKeysOff) {
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    Session session;
    StartHosted(session, [] {
        Locate(1, 1);
        PrintText("ready");
        for (;;) WaitForKeyPress();
    });
    ASSERT_EQ(ReadUntil(session, [&] { return Sent(session, "\x1b[?u"); }), Read::Done);
    Type(session, "\x1b[?0u");
    ASSERT_EQ(ReadUntil(session, [&] { return Sent(session, "\x1b[>13u"); }), Read::Done);
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(0) == "ready"; }), Read::Done);
    // Killed while it waits, as a kill from outside mostly finds it. Killed in
    // the very moment it sends the keyboard protocol's switch, the program was
    // seen to end without giving the terminal back, now and then.
    ReadUntilQuiet(session);
    kill(session.presenter, SIGKILL);
    ExitStatus(session.presenter);
    const size_t killedAt = session.output.size();
    ASSERT_EQ(ReadUntil(session, [&] { return Sent(session, "\x1b[?1049l", killedAt); }), Read::Done);
    const size_t off = session.output.find("\x1b[<u", killedAt);
    ASSERT_NE(off, std::string::npos);
    EXPECT_LT(off, session.output.find("\x1b[?1049l", killedAt));
    EXPECT_EQ(ReadToTheEnd(session), Read::Closed);
    int programStatus = 0;
    EXPECT_GT(waitpid(-1, &programStatus, 0), 0);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace tarvelin

namespace tarvelin {
namespace {

// A fresh terminal's ordinary modes, to start the presenter in and to find again.
termios OrdinaryModes() {
    termios modes{};
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(slave, &modes);
        close(master);
        close(slave);
    }
    return modes;
}

// A program that waits for keys for ever, after "ready"; `prepare` runs first.
void StartWaitingProgram(Session& session, const termios& modes, void (*prepare)() = nullptr) {
    StartHosted(
        session,
        [prepare] {
            if (prepare != nullptr) prepare();
            Locate(1, 1);
            PrintText("ready");
            for (;;) WaitForKeyPress();
        },
        &modes);
    ASSERT_EQ(ReadUntil(session, [&] { return session.emulator.RowText(0) == "ready"; }), Read::Done)
        << ScreenDump(session.emulator);
}

// What every ending leaves: the modes the terminal had, the normal screen with
// the cursor shown, and the program's last screen as text.
void ExpectTerminalGivenBack(const Session& session, const termios& modes) {
    termios after{};
    ASSERT_EQ(tcgetattr(session.terminal, &after), 0);
    EXPECT_TRUE(SameModes(after, modes)) << "the terminal's modes are back";
    EXPECT_FALSE(session.emulator.alternateScreen);
    EXPECT_TRUE(session.emulator.cursorVisible);
    EXPECT_EQ(session.emulator.RowText(0), "ready") << ScreenDump(session.emulator);
}

void NoCoreDump() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

// Told to end, the presenter passes the signal on; the program ends of it, and
// the presenter ends with the status a shell shows for it.
TEST(PresenterSignals, EndingSignalsEndTheProgramAndGiveTheTerminalBack) {
    const termios modes = OrdinaryModes();
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        Session session;
        StartWaitingProgram(session, modes, NoCoreDump);
        kill(session.presenter, signal);
        ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
        const int status = ExitStatus(session.presenter);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
        EXPECT_TRUE(Sent(session, "tarvelin: the program ended with signal " + std::to_string(signal) + " ("))
            << session.output.substr(session.output.size() > 200 ? session.output.size() - 200 : 0);
        ExpectTerminalGivenBack(session, modes);
    }
}

// A program that does not end of the signal is given its moment (two
// seconds), then killed; the terminal is given back all the same.
TEST(PresenterSignals, AProgramThatOutlivesTheSignalIsKilledAfterItsGrace) {
    const termios modes = OrdinaryModes();
    Session session;
    StartWaitingProgram(session, modes, [] { signal(SIGINT, SIG_IGN); });
    const int64_t told = MonotonicMicros();
    kill(session.presenter, SIGINT);
    ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
    const int status = ExitStatus(session.presenter);
    const int64_t ended = MonotonicMicros();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL) << status;
    EXPECT_GE(ended - told, 1900000) << "killed before its grace was over";
    EXPECT_TRUE(Sent(session, "tarvelin: the program ended with signal 9 ("));
    ExpectTerminalGivenBack(session, modes);
}

// The terminal closed under the run (a window shut, a line dropped): the
// program is hung up on, and the presenter ends with it.
TEST(PresenterSignals, TheTerminalHangingUpEndsTheRun) {
    const termios modes = OrdinaryModes();
    Session session;
    StartWaitingProgram(session, modes);
    close(session.terminal);
    session.terminal = -1;
    // Nothing to read any more: only the presenter's end tells.
    int status = 0;
    const int64_t giveUp = MonotonicMicros() + kSilenceMillis * 1000LL;
    while (waitpid(session.presenter, &status, WNOHANG) == 0 && MonotonicMicros() < giveUp) usleep(10000);
    if (MonotonicMicros() >= giveUp) {
        kill(session.presenter, SIGKILL);
        ExitStatus(session.presenter);
        FAIL() << "the presenter went on without its terminal";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGHUP) << status;
}

// Stopped and continued (as a shell's job control does, which sets the
// terminal's modes and screen its own way meanwhile): the presenter takes the
// terminal again, draws the whole screen anew, and the keys work.
TEST(PresenterSignals, ContinuedAfterAStopTakesTheTerminalAgain) {
    const termios modes = OrdinaryModes();
    Session session;
    StartHosted(
        session,
        [] {
            Locate(1, 1);
            PrintText("ready");
            Locate(2, 1);
            PrintText("key " + WaitForKeyPress().Text());
        },
        &modes);
    // Stopped once it has taken the terminal and waits: past the terminal's
    // questions (unanswered here, so they time out), the keyboard's question
    // and the frame drawn again after them. A stop before that would find the
    // start's own frame after the continue, drawn before the terminal is taken back.
    ASSERT_EQ(ReadUntil(session, [&] { return Sent(session, "\x1b[?u"); }), Read::Done);
    const size_t askedAt = session.output.find("\x1b[?u");
    ASSERT_EQ(ReadUntil(session, [&] { return Sent(session, "ready", askedAt); }), Read::Done);
    ReadUntilQuiet(session);
    kill(session.presenter, SIGSTOP);
    int status = 0;
    ASSERT_EQ(waitpid(session.presenter, &status, WUNTRACED), session.presenter);
    ASSERT_TRUE(WIFSTOPPED(status));
    // The shell's turn: its modes, its screen.
    ASSERT_EQ(tcsetattr(session.terminal, TCSANOW, &modes), 0);
    session.emulator.Feed("\x1b[?1049l\x1b[H\x1b[2J$ fg\r\n");
    ASSERT_EQ(session.emulator.RowText(0), "$ fg");

    // Taken back: its modes first, then its screen's set-up, then the frame.
    const size_t continuedAt = session.output.size();
    kill(session.presenter, SIGCONT);
    ASSERT_EQ(
        ReadUntil(session,
                  [&] { return Sent(session, "\x1b[?1049h", continuedAt) && session.emulator.RowText(0) == "ready"; }),
        Read::Done)
        << ScreenDump(session.emulator);
    termios during{};
    ASSERT_EQ(tcgetattr(session.terminal, &during), 0);
    EXPECT_FALSE(SameModes(during, modes)) << "raw again";
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
    const size_t typedAt = session.output.size();
    Type(session, "x");
    ASSERT_EQ(ReadToTheEnd(session), Read::Closed);
    EXPECT_EQ(ExitStatus(session.presenter), 0);
    EXPECT_TRUE(Sent(session, "key x", typedAt)) << ScreenDump(session.emulator);
    termios after{};
    ASSERT_EQ(tcgetattr(session.terminal, &after), 0);
    EXPECT_TRUE(SameModes(after, modes));
}

}  // namespace
}  // namespace tarvelin
