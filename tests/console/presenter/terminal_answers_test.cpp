// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up questions to the terminal and its answers, told apart from
// keys typed meanwhile; and what a locale that is not UTF-8 gets.
#include <gtest/gtest.h>

#include <string>

#include "console/machine/machine_block.h"
#include "console/presenter/cp437.h"
#include "console/presenter/last_screen.h"
#include "console/presenter/renderer.h"
#include "console/presenter/terminal_queries.h"

namespace tarvelin {
namespace {

// Plays the start-up exchange with a terminal as plain strings: the questions written out, the
// reply bytes read into a TerminalAnswers, and what those answers then set in the capabilities and
// the renderer. Bytes that are no answer must come back as typed keys, and an unfinished sequence
// as a rest to be read again. Later tests choose the text encoding from codeset and terminal name,
// and check the bytes a frame or the last screen sends in the PC code page. The tables build fresh
// objects for each row, so their rows do not depend on one another.
TEST(TerminalAnswers, QuestionsEndWithTheDeviceAttributesEveryTerminalAnswers) {
    TerminalCapabilities caps;
    const std::string questions = TerminalQuestions(caps);
    EXPECT_NE(questions.find("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"), std::string::npos);
    EXPECT_NE(questions.find("\x1b[16t"), std::string::npos);
    // The device attributes question goes last because its reply is what marks the answers
    // complete; replies come in the order of the questions, so by then the others are in.
    EXPECT_EQ(questions.substr(questions.size() - 3), "\x1b[c");
    // The reply to 6n is ESC [ row ; column R. With the cursor at row 1, column 2 that is ESC
    // [1;2R, the same bytes xterm sends for Shift+F3.
    EXPECT_EQ(questions.find("6n"), std::string::npos) << "a cursor report reads as Shift+F3";

    // The same capabilities are carried on from here, so the GNU screen case below has both flags
    // set.
    caps.multiplexer = true;
    const std::string inPane = TerminalQuestions(caps);
    EXPECT_EQ(inPane.find("\x1b_"), std::string::npos) << "a multiplexer would make it a title";
    EXPECT_EQ(inPane.substr(inPane.size() - 3), "\x1b[c");

    // GNU screen hands a control string on to its own terminal, which tells its
    // name and colours so; it knows no XTGETTCAP, and would pass that on as text.
    caps.gnuScreen = true;
    const std::string inScreen = TerminalQuestions(caps);
    EXPECT_TRUE(inScreen.ends_with("\x1bP\x1b[>q\x1b[c\x1b\\")) << testing::PrintToString(inScreen);
    EXPECT_EQ(inScreen.find("+q"), std::string::npos);
}

TEST(TerminalAnswers, AlternateScreenWhereTerminfoNamesOneOutsideGnuScreen) {
    // The arguments read as: a terminfo entry was found, it names an alternate screen, we are
    // inside GNU screen. Without an entry the second argument says nothing, which is why false,
    // false gives true.
    EXPECT_TRUE(HasAlternateScreen(true, true, false));
    EXPECT_FALSE(HasAlternateScreen(true, false, false)) << "the Linux console";
    EXPECT_TRUE(HasAlternateScreen(false, false, false)) << "unknown: as xterm";
    EXPECT_FALSE(HasAlternateScreen(true, true, true)) << "GNU screen";

    const char* sty = "1234.pts-0.host";
    const char* tmux = "/tmp/tmux-0/default,42,0";
    // A nested multiplexer inherits the variables of the one around it, so STY and TMUX can both
    // be set whichever is inside. TERM is set by the innermost one and decides between them, but a
    // screen name counts only together with STY.
    EXPECT_TRUE(InsideGnuScreen("screen", sty, nullptr));
    EXPECT_TRUE(InsideGnuScreen("screen.xterm-256color", sty, tmux)) << "screen started in tmux";
    EXPECT_FALSE(InsideGnuScreen("tmux-256color", sty, tmux)) << "tmux started in screen";
    EXPECT_FALSE(InsideGnuScreen("screen", nullptr, nullptr)) << "no STY: a tmux of old settings, say";
}

// One sign is enough: either variable beside a plain xterm-256color, or a tmux or screen name with
// neither variable set. An empty variable counts as unset, so the row with two empty strings is no
// multiplexer.
TEST(TerminalAnswers, MultiplexerFromItsVariablesOrItsName) {
    const struct {
        const char* term;
        const char* tmux;
        const char* sty;
        bool multiplexer;
    } cases[] = {
        {"xterm-256color", "/tmp/tmux-0/default,42,0", nullptr, true},
        {"xterm-256color", nullptr, "1234.pts-0.host", true},
        {"tmux-256color", nullptr, nullptr, true},
        {"screen.xterm-256color", nullptr, nullptr, true},
        {"xterm-256color", "", "", false},
        {"foot", nullptr, nullptr, false},
    };
    for (const auto& c : cases) EXPECT_EQ(InsideMultiplexer(c.term, c.tmux, c.sty), c.multiplexer) << c.term;
}

// Each row is one buffer of input, split three ways: answers go into the fields, other bytes into
// typed in their order, and an unfinished tail is returned. In the row of mixed keys, a, the Up
// key, b and Enter are typed, while the sequence between them sets a cell of 8 by 16.
TEST(TerminalAnswers, AnswersAreReadAndKeysLeftForTheDecoder) {
    const struct {
        const char* bytes;
        // A reply is not yet a yes: kitty needs OK in it, and a reply of 0+r leaves trueColour
        // unset where 1+r with a value sets it. Complete turns true with the device attributes
        // reply, whatever the others said.
        bool kitty, sixel, trueColour, xterm, complete;
        // Zero means the terminal did not tell. Replies give the height before the width: 6;22;11t
        // is a cell 11 wide and 22 high, 4;550;880t a window 880 wide and 550 high.
        int cellWidth, cellHeight, windowWidth, windowHeight;
        const char* typed;
        // A lone ESC belongs here and not in typed, since it may be the Esc key or the start of an
        // answer whose rest is still to come.
        const char* pending;
    } cases[] = {
        {"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", true, false, false, false, true, 0, 0, 0, 0, "", ""},
        {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62c", false, false, false, false, true, 0, 0, 0, 0, "", ""},
        {"\x1b[6;22;11t\x1b[4;550;880t\x1b[?63;1;2;4;6;9;15c", false, true, false, false, true, 11, 22, 880, 550, "",
         ""},
        {"\x1b[?64;1;2;6;9;15;18;21;22c", false, false, false, false, true, 0, 0, 0, 0, "",
         ""},                                                                  // 64 alone is no sixel
        {"\x1b[?4;1c", false, false, false, false, true, 0, 0, 0, 0, "", ""},  // the first number is the class
        {"\x1bP1+r524742=38;2;%lu;%lu;%lum\x1b\\\x1b[?62c", false, false, true, false, true, 0, 0, 0, 0, "", ""},
        {"\x1bP0+r524742\x1b\\\x1b[?62c", false, false, false, false, true, 0, 0, 0, 0, "", ""},
        {"\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4;6;9;15;16;22;28c", false, true, false, true, true, 0, 0, 0, 0, "", ""},
        {"\x1bP>|foot(1.13.1)\x1b\\\x1b[?62;4;22c", false, true, false, false, true, 0, 0, 0, 0, "", ""},
        // Keys typed while the answers came, in their order.
        {"a\x1b[A\x1b[6;16;8tb\x1b[?62;4c\r", false, true, false, false, true, 8, 16, 0, 0, "a\x1b[Ab\r", ""},
        // Cut short: kept until the rest arrives.
        {"\x1b[6;16;8t\x1b[?62;", false, false, false, false, false, 8, 16, 0, 0, "", "\x1b[?62;"},
        {"x\x1b_Gi=31;O", false, false, false, false, false, 0, 0, 0, 0, "x", "\x1b_Gi=31;O"},
        {"\x1b", false, false, false, false, false, 0, 0, 0, 0, "", "\x1b"},
    };
    for (const auto& c : cases) {
        // Printed with escapes, so that a failing row does not send its control sequences to the
        // terminal the test runs in.
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        TerminalAnswers answers;
        const std::string_view pending = ReadTerminalAnswers(c.bytes, answers);
        EXPECT_EQ(answers.kittyGraphics, c.kitty);
        EXPECT_EQ(answers.sixel, c.sixel);
        EXPECT_EQ(answers.trueColour, c.trueColour);
        EXPECT_EQ(answers.xterm, c.xterm);
        EXPECT_EQ(answers.complete, c.complete);
        EXPECT_EQ(answers.cellWidth, c.cellWidth);
        EXPECT_EQ(answers.cellHeight, c.cellHeight);
        EXPECT_EQ(answers.windowWidth, c.windowWidth);
        EXPECT_EQ(answers.windowHeight, c.windowHeight);
        EXPECT_EQ(answers.typed, c.typed);
        EXPECT_EQ(pending, c.pending);
    }
}

// The value is the count's decimal digits, each written as two hexadecimal ones: 323536 is 32 35
// 36, the characters 2, 5, 6, so 256. A refusal, a broken pair such as 3X, or another capability's
// name leaves the count at 0.
TEST(TerminalAnswers, ColourCountAnsweredInHexadecimalDigits) {
    const struct {
        const char* bytes;
        int colours;
    } cases[] = {
        {"\x1bP1+r636F6C6F7273=323536\x1b\\", 256},
        {"\x1bP1+r636f6c6f7273=3136373737323136\x1b\\", 16777216},  // lower-case digits
        {"\x1bP1+r636F6C6F7273=38\x1b\\", 8},
        {"\x1bP0+r636F6C6F7273\x1b\\", 0},
        {"\x1bP1+r636F6C6F7273=3X\x1b\\", 0},
        {"\x1bP1+r636F6C6F72=3836\x1b\\", 0},  // another name
    };
    for (const auto& c : cases) {
        TerminalAnswers answers;
        ReadTerminalAnswers(c.bytes, answers);
        EXPECT_EQ(answers.colours, c.colours) << testing::PrintToString(std::string(c.bytes));
    }
}

// Kitty wins where both protocols are offered. Sixel without a cell size is still chosen as the
// protocol, but pages are not shown as images, hence the separate pictures column.
TEST(TerminalAnswers, AnswersChooseThePictureProtocolAndColours) {
    const struct {
        TerminalAnswers answers;
        ImageProtocol protocol;
        bool pictures;
        ColourDepth depth;
        // These defaults serve the rows that do not name them. The row for a direct xterm expects
        // one picture row fewer and a limit of 16 images.
        int pictureRows = kScreenRows;
        int imageLimit = 0;
        bool gnuScreen = false;  // answered by the terminal GNU screen runs in
    } cases[] = {
        {TerminalAnswers{.kittyGraphics = true, .sixel = true}, ImageProtocol::Kitty, true, ColourDepth::Sixteen},
        {TerminalAnswers{.sixel = true, .cellWidth = 10, .cellHeight = 20}, ImageProtocol::Sixel, true,
         ColourDepth::Sixteen},
        {TerminalAnswers{.sixel = true}, ImageProtocol::Sixel, false, ColourDepth::Sixteen},  // no cell size
        {TerminalAnswers{.trueColour = true}, ImageProtocol::None, false, ColourDepth::TrueColour},
        {TerminalAnswers{.sixel = true, .xterm = true, .cellWidth = 10, .cellHeight = 20}, ImageProtocol::Sixel, true,
         ColourDepth::TwoFiftySix, kScreenRows - 1, 16},
        // Colours by the terminal's word where its terminfo counts 16.
        {TerminalAnswers{.colours = 256}, ImageProtocol::None, false, ColourDepth::TwoFiftySix},
        {TerminalAnswers{.colours = 8}, ImageProtocol::None, false, ColourDepth::Sixteen},
        {TerminalAnswers{.trueColour = true, .xterm = true}, ImageProtocol::None, false, ColourDepth::TrueColour},
        {TerminalAnswers{.tmux = true}, ImageProtocol::None, false, ColourDepth::TwoFiftySix},
        // xterm beyond GNU screen: its colours, but no pictures in a screen window.
        {TerminalAnswers{.sixel = true, .xterm = true, .cellWidth = 10, .cellHeight = 20}, ImageProtocol::None, false,
         ColourDepth::TwoFiftySix, kScreenRows, 0, true},
    };
    for (const auto& c : cases) {
        TerminalCapabilities caps;
        // Set before the call because the answers of the last row equal those of the direct xterm
        // row; these two flags alone turn its protocol from Sixel to None.
        caps.gnuScreen = c.gnuScreen;
        caps.multiplexer = c.gnuScreen;
        Renderer renderer;
        UseTerminalAnswers(c.answers, caps, renderer);
        if (c.gnuScreen) {
            EXPECT_EQ(caps.host, TerminalHost::Window) << "screen's window is what grows";
        }
        EXPECT_EQ(renderer.image.protocol, c.protocol);
        EXPECT_EQ(ShowsPagesAsImages(renderer.image), c.pictures);
        EXPECT_EQ(caps.depth, c.depth);
        // The depth is held twice, and the renderer draws by its own copy, so both must be set
        // together.
        EXPECT_EQ(renderer.depth, c.depth);
        EXPECT_EQ(renderer.image.pictureRows, c.pictureRows);
        EXPECT_EQ(renderer.image.imageLimit, c.imageLimit);
    }
}

// A codeset other than UTF-8 leads two ways: ANSI_X3.4-1968 gives the PC codes on the Linux
// console, but UTF-8 with a warning on xterm-256color.
TEST(TerminalEncoding, LocaleDecidesBetweenUtf8ThePcCodesAndAWarning) {
    const struct {
        const char* codeset;
        const char* term;
        TextEncoding encoding;
        bool warning;
    } cases[] = {
        {"UTF-8", "xterm-256color", TextEncoding::Utf8, false},
        {"UTF-8", "linux", TextEncoding::Utf8, false},
        {"ANSI_X3.4-1968", "linux", TextEncoding::Cp437, false},
        {"ISO-8859-1", "linux", TextEncoding::Cp437, false},
        {"ANSI_X3.4-1968", "xterm-256color", TextEncoding::Utf8, true},
        {"ISO-8859-15", "screen", TextEncoding::Utf8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codeset) + " on " + c.term);
        TerminalCapabilities caps;
        caps.name = c.term;
        ChooseEncoding(c.codeset, caps);
        EXPECT_EQ(caps.encoding, c.encoding);
        EXPECT_EQ(!caps.encodingWarning.empty(), c.warning);
        if (c.warning) {
            EXPECT_NE(caps.encodingWarning.find(c.codeset), std::string::npos);
            EXPECT_EQ(caps.encodingWarning.find('\n'), std::string::npos) << "one line";
        }
        if (c.encoding == TextEncoding::Cp437) {
            // The console has to leave UTF-8 before bytes above 0x7F can stand for single glyphs,
            // so that switch comes before the font map. Leaving the screen must undo the map, or
            // later programs would print through it.
            EXPECT_NE(caps.enterScreen.find("\x1b%@\x1b[11m"), std::string::npos) << "8-bit, the font's own map";
            EXPECT_NE(caps.leaveScreen.find("\x1b[10m"), std::string::npos) << "the usual map again";
        }
    }
}

// Sent raw, 0x08, 0x0A, 0x0D and 0x1B would move the cursor or begin an escape sequence instead of
// drawing, so another drawable code takes their place. Codes 0x00 and 0xFF go out as blanks.
TEST(TerminalEncoding, PcCodesGoOutAsTheyAreSaveTheFewTheConsoleObeys) {
    const struct {
        uint8_t code;
        uint8_t sent;
    } cases[] = {
        {'A', 'A'},   {0xC9, 0xC9}, {0xCD, 0xCD}, {0xDB, 0xDB}, {0xB1, 0xB1}, {0x01, 0x01},
        {0x10, 0x10}, {0x18, 0x18}, {0x19, 0x19}, {0xFB, 0xFB}, {0x07, 0x07}, {0x1A, 0x1A},
        {0x08, 0xDB}, {0x0A, 0xDB}, {0x0D, '*'},  {0x1B, 0x11}, {0x00, ' '},  {0xFF, ' '},
    };
    for (const auto& c : cases) {
        Frame frame;
        Renderer renderer;
        renderer.encoding = TextEncoding::Cp437;
        renderer.depth = ColourDepth::Sixteen;
        std::string out;
        // The first pass draws the whole frame. With its output cleared, the second pass holds
        // just the one changed cell.
        RenderFrame(renderer, frame, out);
        // The cell holds a glyph, not the code, so the renderer has to find the way back from
        // glyph to code.
        frame.At(3, 5) = TerminalCell{Cp437Glyph(c.code), 15, 1};
        out.clear();
        RenderFrame(renderer, frame, out);
        // Frame rows and columns count from 0, the terminal's from 1, so cell 3, 5 is addressed as
        // 4;6.
        EXPECT_EQ(out.substr(0, 6), "\x1b[4;6H") << "code " << int(c.code);
        // What follows the last m, the end of the colour sequence, must be exactly one byte. This
        // works because no row sends an m itself.
        EXPECT_EQ(out.substr(out.rfind('m') + 1), std::string(1, static_cast<char>(c.sent))) << "code " << int(c.code);
    }

    auto block = std::make_unique<MachineBlock>();
    InitialiseMachineBlock(*block);
    block->display.text[0].cells[0][0] = Cell{0xC9, 7};
    block->display.text[0].cells[0][1] = Cell{'A', 7};
    // The text carries its own switch to the font's map and back. The expected literal is split
    // after \xC9 because a hexadecimal escape takes in all hex digits that follow, and A is one.
    EXPECT_EQ(LastScreenText(block->display, TextEncoding::Cp437),
              "\x1b[11m\xC9"
              "A\n\x1b[10m");
    // Without an encoding argument the text is UTF-8 with no switches around it.
    EXPECT_EQ(LastScreenText(block->display), "╔A\n");
}

}  // namespace
}  // namespace tarvelin
