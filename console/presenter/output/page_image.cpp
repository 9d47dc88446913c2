// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/presenter/page_image.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "output/kitty_graphics.h"
#include "console/presenter/palette.h"
#include "output/sixel.h"

namespace tarvelin {
namespace {

constexpr int kImageIdBase = 7300;  // ids 7301-7325, one per cell row
constexpr size_t kPagePixels = static_cast<size_t>(kGraphicsWidth) * kGraphicsHeight;

// The terminal reports its pixel size with its cell count (xterm, foot, kitty
// ...): the best source after a resize or a font change.
void RefreshCellSize(PageImage& image) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_xpixel == 0 || size.ws_ypixel == 0 ||
        size.ws_col == 0 || size.ws_row == 0) {
        return;
    }
    image.cellWidth = size.ws_xpixel / size.ws_col;
    image.cellHeight = size.ws_ypixel / size.ws_row;
}

// A snapshot of the page (another process may be drawing on it), colours
// masked to the palette.
std::vector<uint8_t> Snapshot(const GraphicsPage& page) {
    std::vector<uint8_t> pixels(kPagePixels);
    const uint8_t* source = &page.pixels[0][0];
    for (size_t i = 0; i < kPagePixels; ++i) pixels[i] = source[i] & 0x0F;
    return pixels;
}

// The cell rows of the picture whose pixels differ from those last sent.
std::vector<bool> ChangedCellRows(const PageImage& image, const std::vector<uint8_t>& pixels) {
    std::vector<bool> changed(kScreenRows, false);
    std::fill(changed.begin(), changed.begin() + image.pictureRows, true);
    if (!image.current || image.sent.size() != pixels.size()) return changed;
    constexpr size_t kRowBytes = static_cast<size_t>(kGraphicsWidth) * kCellPixelHeight;
    for (int row = 0; row < image.pictureRows; ++row) {
        changed[row] = std::memcmp(&pixels[row * kRowBytes], &image.sent[row * kRowBytes], kRowBytes) != 0;
    }
    return changed;
}

// The cursor to cell row `row` of the picture, at its left edge.
std::string MoveToPictureRow(const PageImage& image, int row) {
    return "\x1b[" + std::to_string(image.top + row + 1) + ";" + std::to_string(image.left + 1) + "H";
}

void RenderKitty(const PageImage& image, const std::vector<uint8_t>& pixels, const std::vector<bool>& changed,
                 std::string& out) {
    std::vector<uint8_t> rgb(static_cast<size_t>(kGraphicsWidth) * kCellPixelHeight * 3);
    for (int row = 0; row < kScreenRows; ++row) {
        if (!changed[row]) continue;
        const uint8_t* source = &pixels[static_cast<size_t>(row) * kGraphicsWidth * kCellPixelHeight];
        for (size_t i = 0; i < rgb.size() / 3; ++i) {
            const Rgb& colour = kPcPalette[source[i]];
            rgb[3 * i] = colour.red;
            rgb[3 * i + 1] = colour.green;
            rgb[3 * i + 2] = colour.blue;
        }
        out += MoveToPictureRow(image, row);
        AppendKittyImage(out, rgb, kGraphicsWidth, kCellPixelHeight, KittyPlacement{kImageIdBase + 1 + row, 80, 1});
    }
}

// The colour most of the page shows: it gives way to any other where several
// page pixels fall on one terminal pixel, so that thin lines stay.
uint8_t BackgroundOf(const std::vector<uint8_t>& pixels) {
    size_t count[16] = {};
    for (uint8_t colour : pixels) ++count[colour];
    return static_cast<uint8_t>(std::max_element(count, count + 16) - count);
}

// The page pixels that fall on each of `target` terminal pixels: from
// first[i] up to first[i + 1], and at least the one at first[i].
std::vector<int> SourceStarts(int source, int target) {
    std::vector<int> starts(static_cast<size_t>(target) + 1);
    for (int i = 0; i <= target; ++i) starts[i] = static_cast<int>(static_cast<int64_t>(i) * source / target);
    return starts;
}

// Page rows [sourceTop, sourceBottom) scaled to width x height.
IndexedImage Scaled(const std::vector<uint8_t>& pixels, int sourceTop, int sourceBottom, int width, int height) {
    IndexedImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
    const uint8_t background = BackgroundOf(pixels);
    const std::vector<int> xs = SourceStarts(kGraphicsWidth, width);
    const std::vector<int> ys = SourceStarts(sourceBottom - sourceTop, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* line = &image.pixels[static_cast<size_t>(y) * width];
        if (y > 0 && ys[y] == ys[y - 1]) {  // the same page row again
            std::copy(line - width, line, line);
            continue;
        }
        const int y0 = sourceTop + ys[y], y1 = sourceTop + std::max(ys[y + 1], ys[y] + 1);
        for (int x = 0; x < width; ++x) {
            const int x1 = std::max(xs[x + 1], xs[x] + 1);
            uint8_t shown = background;
            for (int sy = y0; sy < y1 && shown == background; ++sy) {
                const uint8_t* source = &pixels[static_cast<size_t>(sy) * kGraphicsWidth];
                for (int sx = xs[x]; sx < x1; ++sx) {
                    if (source[sx] != background) {
                        shown = source[sx];
                        break;
                    }
                }
            }
            line[x] = shown;
        }
    }
    return image;
}

// The changed cell rows go out as one image over just those rows, placed at
// the first of them. Terminals differ in what an image does to the one under
// it (some layer them, some replace the cells), so an image never covers a
// row that did not change, save when the whole picture goes out: at first,
// once the terminal's store of images is full, and when the last screen row
// changed (an image there at the cursor may scroll the screen). The whole
// picture starts at the top left with sixel scrolling off.
void RenderSixel(PageImage& state, const std::vector<uint8_t>& pixels, const std::vector<bool>& changed,
                 std::string& out) {
    int first = -1, last = -1;
    for (int row = 0; row < state.pictureRows; ++row) {
        if (!changed[row]) continue;
        if (first < 0) first = row;
        last = row;
    }
    if (first < 0) return;
    const bool whole = !state.current || last == kScreenRows - 1 ||
                       (state.imageLimit > 0 && state.imagesSent + 1 >= state.imageLimit);
    if (whole) {
        first = 0;
        last = state.pictureRows - 1;
    }
    const int rows = last - first + 1;
    const IndexedImage image = Scaled(pixels, first * kCellPixelHeight, (last + 1) * kCellPixelHeight,
                                      80 * state.cellWidth, rows * state.cellHeight);
    // Sixel display mode puts a picture at the screen's top left corner; one that
    // stands in the middle of a larger terminal goes at the cursor instead.
    const bool atScreenCorner = state.top == 0 && state.left == 0;
    out += whole && atScreenCorner ? "\x1b[?80h" : "\x1b[?80l";
    out += MoveToPictureRow(state, first);
    AppendSixelImage(out, image);
    out += "\x1b[?80l";
    ++state.imagesSent;
}

}  // namespace

bool ShowsPagesAsImages(const PageImage& image) {
    if (image.protocol == ImageProtocol::Kitty) return true;
    return image.protocol == ImageProtocol::Sixel && image.cellWidth > 0 && image.cellHeight > 0;
}

void RenderPageImage(PageImage& image, const GraphicsPage& page, std::string& out) {
    if (!image.current && image.protocol == ImageProtocol::Sixel) RefreshCellSize(image);
    std::vector<uint8_t> pixels = Snapshot(page);
    const std::vector<bool> changed = ChangedCellRows(image, pixels);
    if (std::none_of(changed.begin(), changed.end(), [](bool c) { return c; })) return;
    if (image.protocol == ImageProtocol::Kitty) {
        RenderKitty(image, pixels, changed, out);
    } else {
        RenderSixel(image, pixels, changed, out);
    }
    image.sent = std::move(pixels);
    image.placed = true;
    image.current = true;
}

void RemovePageImage(PageImage& image, std::string& out) {
    if (!image.placed) return;
    if (image.protocol == ImageProtocol::Kitty) {
        for (int row = 0; row < kScreenRows; ++row) AppendKittyRemoval(out, kImageIdBase + 1 + row);
    } else {
        // Sixel pixels go with the cells written over them; some terminals
        // keep them through a clear of the screen.
        out += "\x1b[0m";
        for (int row = 0; row < image.pictureRows; ++row) out += MoveToPictureRow(image, row) + std::string(80, ' ');
    }
    image.placed = false;
    image.current = false;
}

}  // namespace tarvelin
