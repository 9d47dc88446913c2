// Sixel images of 16-colour pixels: the PC palette in colour registers 0-15,
// six-row bands, runs as "!n". Bands left out keep what the terminal shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvelin {

constexpr int kSixelBandHeight = 6;

// Pixels of PC colours 0-15, row by row.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Appends `image` as sixels drawn from the terminal's top left corner (sixel
// scrolling off, so that the last row cannot scroll the screen) with a
// transparent background: only the bands marked in `sendBand` are drawn,
// every pixel of them in its colour; the rest of the screen stays as it is.
// `lastRowTop` is the first pixel row of the terminal's last text row: with
// sixel scrolling off xterm ends an image after its first band that reaches
// into that row, so the bands below it go as images of their own.
// Returns the number of images appended.
int AppendSixelImage(std::string& out, const IndexedImage& image, const std::vector<bool>& sendBand, int lastRowTop);

}  // namespace tarvelin
