// SPDX-License-Identifier: GPL-3.0-or-later
// Colours on every terminal: 24-bit where it is said to have them, the nearest
// fixed colours of a 256-colour palette where terminfo counts 256 (brown
// stays brown, not the theme's dark yellow), else the 16 basic colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/presenter/colour_mapping.h"
#include "console/presenter/renderer.h"
#include "console/presenter/terminal_capabilities.h"

namespace tarvelin {
namespace {

// Follows the 16 PC colours to the terminal: the palette index of each with the colour it shows
// and the sequence a rendered cell gets, then the choice of colour depth, first from bare values
// and last through LoadTerminalCapabilities. The first two tests touch nothing outside themselves.
// The last one changes TERM and COLORTERM for the whole process, puts them back at its end, and
// needs the terminfo entries of the terminals it names.
TEST(TerminalColours, EveryPcColourHasItsNearest256ColourIndex) {
    const struct {
        int pc;
        int index;
        // Indices 16 to 231 are a cube, 16 + 36 red + 6 green + blue, with levels 00, 5F, 87, AF,
        // D7, FF. Brown is 130 = 16 + 36*3 + 6*1 + 0, so AF, 5F, 00. From 232 on come greys, 8
        // plus 10 a step: 248 is 8 + 160 = A8.
        Rgb shown;  // what that index shows in the common palette
    } cases[] = {
        {0, 16, {0x00, 0x00, 0x00}},   {1, 19, {0x00, 0x00, 0xAF}},   {2, 34, {0x00, 0xAF, 0x00}},
        {3, 37, {0x00, 0xAF, 0xAF}},   {4, 124, {0xAF, 0x00, 0x00}},  {5, 127, {0xAF, 0x00, 0xAF}},
        {6, 130, {0xAF, 0x5F, 0x00}},  {7, 248, {0xA8, 0xA8, 0xA8}},  {8, 240, {0x58, 0x58, 0x58}},
        {9, 63, {0x5F, 0x5F, 0xFF}},   {10, 83, {0x5F, 0xFF, 0x5F}},  {11, 87, {0x5F, 0xFF, 0xFF}},
        {12, 203, {0xFF, 0x5F, 0x5F}}, {13, 207, {0xFF, 0x5F, 0xFF}}, {14, 227, {0xFF, 0xFF, 0x5F}},
        {15, 231, {0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pc);
        EXPECT_EQ(k256OfPc[c.pc], c.index);
        const Rgb shown = Xterm256Colour(c.index);
        EXPECT_EQ(shown.red, c.shown.red);
        EXPECT_EQ(shown.green, c.shown.green);
        EXPECT_EQ(shown.blue, c.shown.blue);

        Frame frame;
        // Text and background get the same colour, so one cell checks the index in both halves of
        // the sequence.
        frame.At(0, 0) = TerminalCell{U'X', static_cast<uint8_t>(c.pc), static_cast<uint8_t>(c.pc)};
        Renderer renderer;
        renderer.depth = ColourDepth::TwoFiftySix;
        std::string out;
        RenderFrame(renderer, frame, out);
        const std::string index = std::to_string(c.index);
        EXPECT_NE(out.find("\x1b[38;5;" + index + ";48;5;" + index + "mX"), std::string::npos) << out;
    }
}

// COLORTERM or the RGB flag gives 24-bit whatever the count, even 8. Without them a count of
// 16777216 still gives the 256 palette, 88 falls back to the 16 colours, and so does a negative
// count, which terminfo returns for a number it lacks.
TEST(TerminalColours, DepthFollowsColortermAndTerminfo) {
    const struct {
        const char* colourTerm;
        bool rgbFlag;
        int colours;
        ColourDepth depth;
    } cases[] = {
        {"truecolor", false, 8, ColourDepth::TrueColour},
        {"24bit", false, 256, ColourDepth::TrueColour},
        {"", true, 256, ColourDepth::TrueColour},
        {"", false, 256, ColourDepth::TwoFiftySix},
        {"", false, 16777216, ColourDepth::TwoFiftySix},
        {"", false, 88, ColourDepth::Sixteen},
        {"", false, 8, ColourDepth::Sixteen},
        {"", false, -2, ColourDepth::Sixteen},
        {"rxvt-xpm", false, 16, ColourDepth::Sixteen},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColourDepthOf(c.colourTerm, c.rgbFlag, c.colours), c.depth)
            << c.colourTerm << " " << c.rgbFlag << " " << c.colours;
    }
}

// The terminals that used to get only the 16 basic colours without COLORTERM.
TEST(TerminalColours, TwoFiftySixColourTerminalsGetThe256Palette) {
    // The values are copied before the environment changes, since that may invalidate what getenv
    // returned. Later the pointer is just compared with null, to keep an unset COLORTERM apart
    // from an empty one.
    const char* saved = std::getenv("COLORTERM");
    const std::string savedColourTerm = saved != nullptr ? saved : "";
    const std::string savedTerm = std::getenv("TERM") != nullptr ? std::getenv("TERM") : "";
    unsetenv("COLORTERM");
    const struct {
        const char* term;
        ColourDepth depth;
    } cases[] = {
        {"xterm-256color", ColourDepth::TwoFiftySix},
        {"screen-256color", ColourDepth::TwoFiftySix},
        {"tmux-256color", ColourDepth::TwoFiftySix},
        {"xterm", ColourDepth::Sixteen},
        {"linux", ColourDepth::Sixteen},
    };
    for (const auto& c : cases) {
        setenv("TERM", c.term, 1);
        const TerminalCapabilities caps = LoadTerminalCapabilities();
        if (!caps.terminfo) {
            ADD_FAILURE() << "no terminfo entry for " << c.term;
            // Goes on to the next terminal instead of leaving the test, so that the environment is
            // still restored below.
            continue;
        }
        EXPECT_EQ(caps.depth, c.depth) << c.term;
    }
    setenv("TERM", savedTerm.c_str(), 1);
    if (saved != nullptr) setenv("COLORTERM", savedColourTerm.c_str(), 1);
}

}  // namespace
}  // namespace tarvelin
