// SPDX-License-Identifier: GPL-3.0-or-later
// Graphics pages as pictures in real pixels: what goes out for kitty graphics
// and sixel, decoded again and compared with the machine's page, at several
// cell sizes; only changed cell rows go out again; leaving the mode removes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "console/presenter/display_output.h"
#include "tests/console/chart_page.h"
#include "tests/console/picture_decoders.h"
#include "tests/console/sim_fixture.h"

namespace tarvelin {
namespace {

class PagePicture : public SimulatedConsole {
protected:
    PagePicture() { DrawChartPage(); }

    const GraphicsPage& Page() const { return machine.block->display.graphics[0]; }
    int PagePixel(int x, int y) const { return Page().pixels[y][x]; }

    std::string Present() {
        std::string out;
        PresentDisplay(renderer, machine.block->display, FrameOptions{}, frame, out);
        return out;
    }
    void UseSixel(int cellWidth, int cellHeight) {
        renderer.image.protocol = ImageProtocol::Sixel;
        renderer.image.cellWidth = cellWidth;
        renderer.image.cellHeight = cellHeight;
    }

    Renderer renderer;
    Frame frame;
};

// Every pixel of cell row `row` of the page, as the kitty image's RGB must hold it.
void ExpectKittyRow(const KittyImage& image, const GraphicsPage& page, int row) {
    ASSERT_EQ(image.rgb.size(), size_t{kGraphicsWidth} * kCellPixelHeight * 3) << "row " << row;
    int wrong = 0;
    for (int y = 0; y < kCellPixelHeight && wrong < 3; ++y) {
        for (int x = 0; x < kGraphicsWidth && wrong < 3; ++x) {
            const Rgb& want = kPcPalette[page.pixels[row * kCellPixelHeight + y][x]];
            const uint8_t* got = &image.rgb[(static_cast<size_t>(y) * kGraphicsWidth + x) * 3];
            if (got[0] != want.red || got[1] != want.green || got[2] != want.blue) {
                ++wrong;
                ADD_FAILURE() << "pixel " << x << "," << row * kCellPixelHeight + y;
            }
        }
    }
}

TEST_F(PagePicture, KittyImagesHoldThePageRowByRowScaledToTheCells) {
    renderer.image.protocol = ImageProtocol::Kitty;
    const std::string out = Present();
    const std::vector<KittyImage> images = ReadKittyImages(out);
    ASSERT_EQ(images.size(), size_t{kScreenRows});
    std::set<std::string> ids;
    for (int row = 0; row < kScreenRows; ++row) {
        SCOPED_TRACE(row);
        const KittyImage& image = images[row];
        EXPECT_EQ(image.row, row);
        EXPECT_EQ(image.column, 0);
        auto keys = image.keys;
        EXPECT_EQ(keys["a"], "T");
        EXPECT_EQ(keys["f"], "24");
        EXPECT_EQ(keys["s"], "640");
        EXPECT_EQ(keys["v"], "14");
        EXPECT_EQ(keys["c"], "80");
        EXPECT_EQ(keys["r"], "1");
        EXPECT_EQ(keys["q"], "2") << "the terminal must not answer: an answer would read as keys";
        EXPECT_EQ(keys["C"], "1") << "the cursor must stay, or the last row scrolls the screen";
        ids.insert(keys["i"]);
        ExpectKittyRow(image, Page(), row);
    }
    EXPECT_EQ(ids.size(), size_t{kScreenRows});
    // No chunk of data longer than the protocol allows.
    for (size_t at = out.find("\x1b_G"); at != std::string::npos; at = out.find("\x1b_G", at + 1)) {
        const size_t semicolon = out.find(';', at), end = out.find("\x1b\\", at);
        EXPECT_LE(end - semicolon - 1, 4096u);
    }

    EXPECT_EQ(Present(), "") << "a page that stays still sends nothing";

    DrawLine(Point{300, 145}, Point{400, 146}, Coordinates::Absolute, 14, LineKind::FilledBox);  // cell row 10 only
    const std::vector<KittyImage> again = ReadKittyImages(Present());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].row, 10);
    EXPECT_EQ(again[0].keys.at("i"), images[10].keys.at("i")) << "the row's image is replaced, not added";
    ExpectKittyRow(again[0], Page(), 10);
}

// On a terminal larger than 80 x 25 the picture stands where the cells do.
TEST_F(PagePicture, OnALargerTerminalThePictureStandsWithTheCells) {
    renderer.top = 3;
    renderer.left = 5;
    renderer.image.protocol = ImageProtocol::Kitty;
    const std::vector<KittyImage> images = ReadKittyImages(Present());
    ASSERT_EQ(images.size(), size_t{kScreenRows});
    EXPECT_EQ(images[0].row, 3);
    EXPECT_EQ(images[0].column, 5);
    EXPECT_EQ(images[24].row, 27);

    renderer = Renderer{};
    renderer.top = 3;
    renderer.left = 5;
    UseSixel(8, 16);
    const std::string out = Present();
    EXPECT_EQ(out.find("\x1b[?80h"), std::string::npos) << "display mode would put it at the screen's corner";
    EXPECT_NE(out.find("\x1b[4;6H\x1bP"), std::string::npos);
}

// Sixel pictures are scaled here: at whole multiples every page pixel becomes
// a block of terminal pixels; at any size the one-pixel grid stays visible.
TEST_F(PagePicture, SixelPictureCoversTheCellsAtEveryCellSize) {
    const struct {
        int width, height;
        bool exact;
    } sizes[] = {{8, 14, true}, {16, 28, true}, {11, 22, false}, {6, 13, false}, {9, 18, false}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        renderer = Renderer{};
        UseSixel(size.width, size.height);
        const std::string out = Present();
        Canvas canvas(80 * size.width, kScreenRows * size.height);
        const SixelPainting painting = PaintSixels(out, canvas, size.height);
        ASSERT_EQ(painting.images, 1);
        EXPECT_FALSE(painting.scrolled);
        EXPECT_EQ(std::count(canvas.pixels.begin(), canvas.pixels.end(), -1), 0) << "every pixel drawn";
        if (size.exact) {
            int wrong = 0;
            for (int y = 0; y < canvas.height && wrong < 3; ++y) {
                for (int x = 0; x < canvas.width && wrong < 3; ++x) {
                    const int want = PagePixel(x * kGraphicsWidth / canvas.width, y * kGraphicsHeight / canvas.height);
                    if (canvas.At(x, y) != want) {
                        ++wrong;
                        ADD_FAILURE() << "terminal pixel " << x << "," << y << " shows " << canvas.At(x, y)
                                      << ", the page " << want;
                    }
                }
            }
        }
        // The grid's lines, where no bar covers them (see DrawChartPage).
        for (int y = 42; y < 294; y += 28) {
            int covering = -1;
            for (int ty = 0; ty < canvas.height; ++ty) {
                if (ty * kGraphicsHeight / canvas.height <= y) covering = ty;
            }
            EXPECT_EQ(canvas.At(127 * canvas.width / kGraphicsWidth, covering), 8) << "grid line at y " << y;
        }
        for (int x = 80; x <= 600; x += 52) {
            int covering = -1;
            for (int tx = 0; tx < canvas.width; ++tx) {
                if (tx * kGraphicsWidth / canvas.width <= x) covering = tx;
            }
            EXPECT_EQ(canvas.At(covering, 56 * canvas.height / kGraphicsHeight), x == 80 ? 7 : 8)
                << "grid line at x " << x;
        }
        EXPECT_EQ(Present(), "") << "a page that stays still sends nothing";
    }
}

// Terminals differ in what a new image does to the one under it: an image
// covers just the changed cell rows, placed at the first of them.
TEST_F(PagePicture, SixelSendsOnlyTheChangedCellRows) {
    UseSixel(10, 20);
    Present();
    const struct {
        double top, bottom;
        int firstRow, lastRow;  // 0-based cell rows
    } changes[] = {{145, 146, 10, 10}, {20, 40, 1, 2}, {280, 335, 20, 23}, {130, 130, 9, 9}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.firstRow);
        DrawLine(Point{300, change.top}, Point{400, change.bottom}, Coordinates::Absolute, 14, LineKind::FilledBox);
        const std::string out = Present();
        Canvas canvas(800, 500);
        const SixelPainting painting = PaintSixels(out, canvas, 20);
        ASSERT_EQ(painting.images, 1);
        EXPECT_FALSE(painting.scrolled) << "it ends above the last row";
        for (int y = 0; y < canvas.height; ++y) {
            const bool sent = y >= change.firstRow * 20 && y < (change.lastRow + 1) * 20;
            const auto row = canvas.pixels.begin() + y * 800;
            const int drawn = static_cast<int>(std::count_if(row, row + 800, [](int c) { return c >= 0; }));
            ASSERT_EQ(drawn, sent ? 800 : 0) << "terminal row " << y;
            for (int x = 0; sent && x < 800; ++x) {
                ASSERT_EQ(canvas.At(x, y), PagePixel(x * 640 / 800, y * 350 / 500)) << x << "," << y;
            }
        }
    }
    // A change in the last row would scroll the screen from the cursor: the
    // whole picture goes out from the top left instead.
    DrawLine(Point{300, 340}, Point{400, 341}, Coordinates::Absolute, 14, LineKind::FilledBox);
    Canvas canvas(800, 500);
    const SixelPainting painting = PaintSixels(Present(), canvas, 20);
    EXPECT_FALSE(painting.scrolled);
    EXPECT_EQ(std::count(canvas.pixels.begin(), canvas.pixels.end(), -1), 0);
}

// xterm draws one band of a top-left image into its last text row and keeps
// 16 images: the picture covers 24 rows (the last is drawn in cells), and
// once 16 images went out every change goes as the whole picture.
TEST_F(PagePicture, OnXtermThePictureLeavesTheLastRowToCellsAndStaysWhole) {
    UseSixel(10, 20);
    renderer.image.pictureRows = 24;
    renderer.image.imageLimit = 16;
    Canvas canvas(800, 500);
    ASSERT_EQ(PaintSixels(Present(), canvas, 20, true).images, 1);
    EXPECT_EQ(canvas.At(400, 479), PagePixel(320, 335)) << "row 24 in pixels";
    EXPECT_EQ(canvas.At(400, 480), -1) << "row 25 not";
    EXPECT_EQ(frame.At(24, 30).glyph, U'P') << "row 25 in cells: Press any key";
    EXPECT_EQ(frame.At(1, 19).glyph, U' ') << "the rows under the picture stay blank";

    for (int change = 1; change <= 20; ++change) {
        SCOPED_TRACE(change);
        DrawLine(Point{300.0 + change, 145}, Point{300.0 + change, 146}, Coordinates::Absolute, 14);
        Canvas update(800, 500);
        ASSERT_EQ(PaintSixels(Present(), update, 20, true).images, 1);
        const bool whole = change >= 15;  // images 16 and on
        EXPECT_EQ(update.At(400, 0) >= 0, whole);
        EXPECT_EQ(update.At(400, 479) >= 0, whole);
        EXPECT_GE(update.At(400, 200), 0);
    }
}

TEST_F(PagePicture, LeavingTheGraphicsModeRemovesThePictureAndDrawsTheTextAfresh) {
    renderer.image.protocol = ImageProtocol::Kitty;
    Present();
    SetScreenMode(ScreenMode::Text);
    Locate(1, 1);
    PrintText("Back in text");
    const std::string out = Present();
    const std::vector<KittyImage> commands = ReadKittyImages(out);
    std::set<std::string> removed;
    for (const KittyImage& command : commands) {
        EXPECT_EQ(command.keys.at("a"), "d");
        EXPECT_EQ(command.keys.at("d"), "I") << "the image's data goes too";
        removed.insert(command.keys.at("i"));
    }
    EXPECT_EQ(removed.size(), size_t{kScreenRows});
    const size_t clear = out.find("\x1b[2J");
    ASSERT_NE(clear, std::string::npos);
    EXPECT_GT(out.find("Back in text"), clear);
    EXPECT_GT(clear, out.rfind("\x1b_G"));
    EXPECT_TRUE(PictureRemoval(renderer).empty()) << "nothing left to remove at the end";
}

TEST_F(PagePicture, CursorIsHiddenAgainAfterEachPicture) {
    for (ImageProtocol protocol : {ImageProtocol::Kitty, ImageProtocol::Sixel}) {
        renderer = Renderer{};
        if (protocol == ImageProtocol::Sixel) UseSixel(8, 14);
        renderer.image.protocol = protocol;
        const std::string out = Present();
        ASSERT_GE(out.size(), 6u);
        EXPECT_EQ(out.substr(out.size() - 6), "\x1b[?25l") << static_cast<int>(protocol);
        EXPECT_EQ(Present(), "") << "a page that stays still sends nothing, not even that";
    }
}

TEST_F(PagePicture, AtTheEndOfTheRunThePictureIsRemoved) {
    renderer.image.protocol = ImageProtocol::Kitty;
    Present();
    EXPECT_EQ(ReadKittyImages(PictureRemoval(renderer)).size(), size_t{kScreenRows});

    // Sixel pixels are written over with blanks, cell row by cell row, where
    // the picture stands on a larger terminal.
    renderer = Renderer{};
    UseSixel(8, 14);
    renderer.top = 2;
    renderer.left = 5;
    Present();
    const std::string removal = PictureRemoval(renderer);
    for (int row = 0; row < kScreenRows; ++row) {
        const std::string blanks = "\x1b[" + std::to_string(row + 3) + ";6H" + std::string(80, ' ');
        EXPECT_NE(removal.find(blanks), std::string::npos) << "row " << row;
    }
    EXPECT_TRUE(PictureRemoval(renderer).empty()) << "once";
}

// Without a way to show pictures (or a sixel terminal whose cell size is
// unknown) the page is drawn in cells as before.
TEST_F(PagePicture, WithoutPicturesThePageIsDrawnInCells) {
    for (ImageProtocol protocol : {ImageProtocol::None, ImageProtocol::Sixel}) {
        renderer = Renderer{};
        renderer.image.protocol = protocol;
        const std::string out = Present();
        EXPECT_EQ(out.find("\x1bP"), std::string::npos);
        EXPECT_EQ(out.find("\x1b_G"), std::string::npos);
        EXPECT_EQ(frame.At(1, 19).glyph, U'L') << "the title's letters are cells";
    }
}

}  // namespace
}  // namespace tarvelin
