// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/sixel.h"

#include <algorithm>
#include <array>

#include "console/presenter/palette.h"

namespace tarvelin {
namespace {

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

void AppendPalette(std::string& out) {
    for (int colour = 0; colour < 16; ++colour) {
        const Rgb& rgb = kPcPalette[colour];
        out += '#';
        AppendNumber(out, colour);
        out += ";2;";  // RGB in percent
        AppendNumber(out, (rgb.red * 100 + 127) / 255);
        out += ';';
        AppendNumber(out, (rgb.green * 100 + 127) / 255);
        out += ';';
        AppendNumber(out, (rgb.blue * 100 + 127) / 255);
    }
}

void AppendRun(std::string& out, char sixel, int length) {
    if (length > 3) {
        out += '!';
        AppendNumber(out, length);
        out += sixel;
    } else {
        out.append(static_cast<size_t>(length), sixel);
    }
}

// One band: for each colour in it, a pass over the columns with the bits of
// the rows that show that colour; passes are joined by "$" (back to column 0).
// `bits` holds 16 columns' worth of sixels a colour, gathered in one sweep.
void AppendBand(std::string& out, const IndexedImage& image, int top, std::vector<uint8_t>& bits) {
    const int rows = std::min(kSixelBandHeight, image.height - top);
    const size_t width = static_cast<size_t>(image.width);
    std::fill(bits.begin(), bits.end(), 0);
    std::array<bool, 16> present{};
    for (int y = 0; y < rows; ++y) {
        const uint8_t* line = &image.pixels[static_cast<size_t>(top + y) * width];
        const auto bit = static_cast<uint8_t>(1 << y);
        for (size_t x = 0; x < width; ++x) {
            const int colour = line[x] & 0x0F;
            present[colour] = true;
            bits[colour * width + x] |= bit;
        }
    }
    bool first = true;
    for (int colour = 0; colour < 16; ++colour) {
        if (!present[colour]) continue;
        const uint8_t* sixels = &bits[colour * width];
        if (!first) out += '$';
        first = false;
        out += '#';
        AppendNumber(out, colour);
        size_t end = width;
        while (end > 0 && sixels[end - 1] == 0) --end;  // a blank tail needs no characters
        for (size_t x = 0; x < end;) {
            size_t length = 1;
            while (x + length < end && sixels[x + length] == sixels[x]) ++length;
            AppendRun(out, static_cast<char>('?' + sixels[x]), static_cast<int>(length));
            x += length;
        }
    }
}

}  // namespace

void AppendSixelImage(std::string& out, const IndexedImage& image) {
    out += "\x1bP9;1;0q\"1;1;";  // square pixels, a declared size
    AppendNumber(out, image.width);
    out += ';';
    AppendNumber(out, image.height);
    AppendPalette(out);
    std::vector<uint8_t> bits(16 * static_cast<size_t>(image.width));
    for (int top = 0; top < image.height; top += kSixelBandHeight) {
        if (top > 0) out += '-';
        AppendBand(out, image, top, bits);
    }
    out += "\x1b\\";
}

}  // namespace tarvelin
