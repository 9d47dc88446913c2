// SPDX-License-Identifier: GPL-3.0-or-later
// The 640 x 350 graphics mode: viewport, world window, lines and boxes, text
// cells and the palette background.
#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "tests/console/sim_fixture.h"

namespace tarvelin {
namespace {

// Makes drawing and text calls in graphics mode and checks them against the pixel pages and text
// cells kept in the machine block, so the checks see what was stored. Failed calls do not stop a
// test: their numbers gather in errors, and a test with many bad calls compares the whole list
// once at its end. Pixel takes x before y, both from 0, while TextLayer takes a row and column
// counted from 1 and reads page 0 alone.
class Graphics : public ErrorRecordingConsole {
protected:
    Graphics() { SetScreenMode(ScreenMode::Graphics, 0, 0); }
    int Pixel(int x, int y, int page = 0) const { return machine.block->display.graphics[page].pixels[y][x]; }
    const Cell& TextLayer(int row, int column) const {
        return machine.block->display.graphics[0].text[row - 1][column - 1];
    }
};

TEST_F(Graphics, DrawingNeedsTheGraphicsMode) {
    SetScreenMode(ScreenMode::Text);
    SetViewport(0, 0, 10, 10, 1, 2);
    SetWorldWindow(0, 0, 1, 1);
    DrawLine(Point{0, 0}, Point{5, 5}, Coordinates::Absolute, 1);
    EXPECT_EQ(errors, (std::vector<int>{5, 5, 5}));
}

TEST_F(Graphics, BadArgumentsFail) {
    // The bounds are inclusive, so 640 is one past the last column. The calls after it try a
    // negative edge, colour 16 where 15 is the highest, a window of no width, which leaves nothing
    // to scale by, and an end that is not a number.
    SetViewport(0, 0, 640, 10, 1, 2);
    SetViewport(-1, 0, 10, 10, 1, 2);
    SetViewport(0, 0, 10, 10, 16, 2);
    SetWorldWindow(0, 0, 0, 5);
    DrawLine(Point{0, 0}, Point{5, 5}, Coordinates::Absolute, 16);
    DrawLine(Point{0, 0}, Point{std::nan(""), 5}, Coordinates::Absolute, 1);
    SetScreenMode(ScreenMode::Keep, 2);
    SetTextWidth(40);
    // Ends that the world window maps beyond any pixel coordinate.
    SetWorldWindow(0, 0, 1, 1);
    DrawLine(Point{0, 0}, Point{1e308, 0.5}, Coordinates::Absolute, 1);
    DrawLine(Point{0, 0}, Point{1e308, 0.5}, Coordinates::Absolute, 1, LineKind::FilledBox);
    // This window is itself accepted and adds no error. Its width, 2e308, is beyond the largest
    // double, about 1.8e308, so the failure comes only when a line is mapped through it.
    SetWorldWindow(-1e308, 0, 1e308, 1);
    DrawLine(Point{1e308, 0}, Point{0, 1}, Coordinates::Absolute, 1);
    EXPECT_EQ(errors, (std::vector<int>{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}));
}

TEST_F(Graphics, ViewportIsFilledBorderedAndClipsLaterDrawing) {
    // Both corners belong to the viewport, which is 10 by 10 pixels here. The border lies one
    // pixel outside it, at 9 and 20, and pixel 8 stays untouched.
    SetViewport(10, 10, 19, 19, 4, 15);
    EXPECT_EQ(Pixel(10, 10), 4);
    EXPECT_EQ(Pixel(19, 19), 4);
    EXPECT_EQ(Pixel(9, 9), 15);
    EXPECT_EQ(Pixel(20, 15), 15);
    EXPECT_EQ(Pixel(15, 20), 15);
    EXPECT_EQ(Pixel(8, 8), 0);

    // Coordinates are relative to the viewport; nothing leaves it.
    DrawLine(Point{0, 0}, Point{100, 0}, Coordinates::Absolute, 2);
    EXPECT_EQ(Pixel(10, 10), 2);
    EXPECT_EQ(Pixel(19, 10), 2);
    EXPECT_EQ(Pixel(20, 10), 15);
    EXPECT_EQ(Pixel(25, 10), 0);
    // On the screen this box would span 5 to 30, so it covers the viewport on every side and must
    // still leave the border at 9 and 20 alone.
    DrawLine(Point{-5, -5}, Point{20, 20}, Coordinates::Absolute, 3, LineKind::FilledBox);
    EXPECT_EQ(Pixel(19, 19), 3);
    EXPECT_EQ(Pixel(9, 9), 15);
    EXPECT_EQ(Pixel(21, 21), 0);

    // Far-away ends are cut to the viewport, not walked pixel by pixel.
    DrawLine(Point{-1e9, -1e9}, Point{1e9, 1e9}, Coordinates::Absolute, 5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Pixel(10 + i, 10 + i), 5) << i;
    EXPECT_EQ(Pixel(20, 20), 15);
}

TEST_F(Graphics, LinesContinueFromTheLastEndAndTakeRelativeEnds) {
    SetViewport(100, 100, 199, 199, 0, 15);
    // A relative end is an offset from the start: (1,1) plus (3,0) ends at (4,1). The next line
    // starts there and ends at (4,4), where the third begins. Each line redraws the shared pixel
    // in its own colour, which is why the loops below stop at 3.
    DrawLine(Point{1, 1}, Point{3, 0}, Coordinates::Relative, 5);
    DrawLine(std::nullopt, Point{0, 3}, Coordinates::Relative, 6);
    DrawLine(std::nullopt, Point{10, 10}, Coordinates::Absolute, 7);
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(Pixel(100 + x, 101), 5) << x;
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(Pixel(104, 100 + y), 6) << y;
    EXPECT_EQ(Pixel(104, 104), 7);
    EXPECT_EQ(Pixel(107, 107), 7);
    EXPECT_EQ(Pixel(110, 110), 7);
}

TEST_F(Graphics, BoxOutlineLeavesItsInside) {
    SetViewport(0, 0, 639, 349, 0, kKeep);
    DrawLine(Point{2, 2}, Point{6, 6}, Coordinates::Absolute, 9, LineKind::Box);
    EXPECT_EQ(Pixel(2, 2), 9);
    EXPECT_EQ(Pixel(6, 4), 9);
    EXPECT_EQ(Pixel(4, 6), 9);
    EXPECT_EQ(Pixel(4, 4), 0);
}

TEST_F(Graphics, WorldWindowMapsOntoTheViewportWithYDownwards) {
    SetViewport(64, 4, 620, 315, 0, 15);
    // The window's last unit lands on the viewport's last pixel: 64 + 255 * 556 / 255 = 620, and 4
    // + 191 * 311 / 191 = 315.
    SetWorldWindow(0, 0, 255, 191);
    DrawLine(Point{0, 0}, Point{255, 191}, Coordinates::Absolute, 3, LineKind::FilledBox);
    EXPECT_EQ(Pixel(64, 4), 3);
    EXPECT_EQ(Pixel(620, 315), 3);
    EXPECT_EQ(Pixel(63, 3), 15);
    EXPECT_EQ(Pixel(621, 316), 15);

    // (15, 190): 64 + 15 * 556 / 255 = 96.7, 4 + 190 * 311 / 191 = 313.4.
    DrawLine(Point{15, 190}, Point{15, 190}, Coordinates::Absolute, 12);
    // Positions round to the nearest pixel. Cutting off the fraction of 96.7 would colour column
    // 96 instead, which must keep the box's 3.
    EXPECT_EQ(Pixel(97, 313), 12);
    EXPECT_EQ(Pixel(96, 313), 3);
}

TEST_F(Graphics, PrintedTextDrawsItsGlyphAndIsRememberedUntilDrawnOver) {
    Locate(2, 3);
    PrintText("A");
    EXPECT_EQ(TextLayer(2, 3).character, 'A');
    EXPECT_EQ(TextLayer(2, 3).attribute, 0x0F) << "the graphics mode starts in 15 on 0";
    EXPECT_EQ(CellCharacter(2, 3), 'A');
    int lit = 0;
    // A cell is 8 by 14 pixels, so row 2, column 3 covers x 16 to 23 and y 14 to 27. The bounds on
    // lit accept differing letter shapes but neither a blank cell nor a mostly filled one.
    for (int y = 14; y < 28; ++y) {
        for (int x = 16; x < 24; ++x) lit += Pixel(x, y) == 15;
    }
    EXPECT_GT(lit, 10);
    EXPECT_LT(lit, 8 * 14 / 2);

    DrawLine(Point{16, 20}, Point{23, 20}, Coordinates::Absolute, 4);
    EXPECT_EQ(TextLayer(2, 3).character, 0) << "the cell shows its pixels now";
}

TEST_F(Graphics, TheBackgroundColourIsThePalettesColourZero) {
    DrawLine(Point{0, 0}, Point{9, 9}, Coordinates::Absolute, 4, LineKind::FilledBox);
    Locate(5, 5);
    PrintText("x");
    SetColour(kKeep, 7);
    EXPECT_EQ(Pixel(300, 200), 7);
    EXPECT_EQ(Pixel(300, 200, 1), 7) << "on every page";
    EXPECT_EQ(Pixel(5, 5), 4);
    // The cell was printed as 0x0F. The new background replaces its high four bits and leaves the
    // text colour 15 in the low ones.
    EXPECT_EQ(TextLayer(5, 5).attribute, 0x7F);
    DrawLine(Point{20, 20}, Point{30, 30}, Coordinates::Absolute, 0, LineKind::FilledBox);
    EXPECT_EQ(Pixel(25, 25), 7);
}

TEST_F(Graphics, PagesAreDrawnOutOfSightAndCopied) {
    SetScreenMode(ScreenMode::Graphics, 0, 1);
    DrawLine(Point{0, 0}, Point{639, 349}, Coordinates::Absolute, 2, LineKind::FilledBox);
    EXPECT_EQ(Pixel(300, 300, 0), 2);
    EXPECT_EQ(Pixel(300, 300, 1), 0);
    CopyPage(0, 1);
    EXPECT_EQ(Pixel(300, 300, 1), 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Graphics, TextScrollsWithItsPixels) {
    Locate(24, 1);
    PrintText("Z");
    // Ending the line on row 24 scrolls at once, so Z moves to row 23, whose pixels are y 308 to
    // 321.
    PrintLine();
    EXPECT_EQ(TextLayer(23, 1).character, 'Z');
    EXPECT_EQ(TextLayer(24, 1).character, 0);
    int lit = 0;
    for (int y = 22 * 14; y < 23 * 14; ++y) lit += Pixel(3, y) == 15;
    EXPECT_GT(lit, 0);
}

}  // namespace
}  // namespace tarvelin
