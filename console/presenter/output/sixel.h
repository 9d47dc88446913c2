// SPDX-License-Identifier: GPL-3.0-or-later
// Sixel images of 16-colour pixels: the PC palette in colour registers 0-15,
// six-row bands, runs as "!n".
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

// Appends `image` as one sixel image, every pixel in its colour, drawn
// where the terminal puts it (at the cursor; at the top left with sixel
// scrolling off).
void AppendSixelImage(std::string& out, const IndexedImage& image);

}  // namespace tarvelin
