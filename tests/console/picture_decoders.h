// SPDX-License-Identifier: GPL-3.0-or-later
// Reads back the pictures a presenter sends: sixel images painted onto a
// canvas of terminal pixels, and kitty graphics images with their placements.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/presenter/palette.h"

namespace tarvelin {

// Terminal pixels as PC colours; -1 where nothing was drawn.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, -1) {}
    int At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline int ReadNumber(std::string_view text, size_t& i) {
    int value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
    return value;
}

// What painting the sixel images of some output did.
struct SixelPainting {
    int images = 0;
    bool scrolled = false;  // an image at the cursor reached the last text row
};

// Paints every sixel image in `output` onto `canvas` as a terminal of 25 rows
// of `cellHeight` pixels would: at the cursor (the output's CSI row H moves),
// or at the top left while sixel scrolling is off (CSI ? 80 h). A register's
// colour must be a PC colour, so that pixels read back as PC colours. With
// `likeXterm`, an image drawn at the top left ends where xterm ends it: at a
// band break after a band that reaches into the last text row.
inline SixelPainting PaintSixels(std::string_view output, Canvas& canvas, int cellHeight, bool likeXterm = false) {
    SixelPainting painting;
    bool scrollingOff = false;
    int cursorRow = 0;
    for (size_t start = 0; start < output.size(); ++start) {
        if (output.compare(start, 2, "\x1b[") == 0) {
            size_t j = start + 2;
            if (output.compare(j, 3, "?80") == 0 && j + 3 < output.size()) {
                scrollingOff = output[j + 3] == 'h';
                continue;
            }
            const int row = ReadNumber(output, j);
            if (j < output.size() && output[j] == ';') ReadNumber(output, ++j);
            if (j < output.size() && output[j] == 'H') cursorRow = (row == 0 ? 1 : row) - 1;
            continue;
        }
        if (output.compare(start, 2, "\x1bP") != 0) continue;
        const size_t end = output.find("\x1b\\", start);
        if (end == std::string_view::npos) break;  // still arriving
        const std::string_view body = output.substr(start, end - start);
        const size_t q = body.find('q');
        if (q == std::string_view::npos || body.find_first_not_of("0123456789;", 2) != q) continue;
        ++painting.images;
        const int originY = scrollingOff ? 0 : cursorRow * cellHeight;
        int registerColour[256];
        for (int& c : registerColour) c = -2;
        int colour = 0, x = 0, band = 0, height = 0;
        for (size_t i = q + 1; i < body.size();) {
            const char c = body[i];
            if (c == '"') {  // raster attributes
                ++i;
                ReadNumber(body, i);
                ReadNumber(body, ++i);
                ReadNumber(body, ++i);
                height = ReadNumber(body, ++i);
                if (!scrollingOff && originY + height > 24 * cellHeight) painting.scrolled = true;
            } else if (c == '#') {
                ++i;
                const int number = ReadNumber(body, i);
                if (i < body.size() && body[i] == ';') {
                    ReadNumber(body, ++i);  // 2: RGB in percent
                    const int red = ReadNumber(body, ++i);
                    const int green = ReadNumber(body, ++i);
                    const int blue = ReadNumber(body, ++i);
                    for (int pc = 0; pc < 16; ++pc) {
                        const Rgb& rgb = kPcPalette[pc];
                        if ((rgb.red * 100 + 127) / 255 == red && (rgb.green * 100 + 127) / 255 == green &&
                            (rgb.blue * 100 + 127) / 255 == blue) {
                            registerColour[number] = pc;
                        }
                    }
                }
                colour = number;
            } else if (c == '$') {
                x = 0;
                ++i;
            } else if (c == '-') {
                const int top = band * 6;
                const int reach = top + std::min(6, height - top);
                if (likeXterm && scrollingOff && (reach + cellHeight - 1) / cellHeight > 24) break;
                x = 0;
                ++band;
                ++i;
            } else {
                int count = 1;
                if (c == '!') {
                    ++i;
                    count = ReadNumber(body, i);
                }
                const int bits = body[i++] - '?';
                for (int n = 0; n < count; ++n, ++x) {
                    for (int b = 0; b < 6; ++b) {
                        const int y = originY + band * 6 + b;
                        if ((bits >> b & 1) != 0 && x < canvas.width && y < canvas.height) {
                            canvas.pixels[static_cast<size_t>(y) * canvas.width + x] = registerColour[colour];
                            height = std::max(height, band * 6 + b + 1);
                        }
                    }
                }
            }
        }
        start = end;
    }
    return painting;
}

// One kitty graphics image as sent: its keys, its pixels, and the cell the
// cursor was on (the output's own CSI row;column H moves).
struct KittyImage {
    std::map<std::string, std::string> keys;
    std::vector<uint8_t> rgb;
    int row = -1;  // 0-based
    int column = -1;
};

inline std::vector<uint8_t> FromBase64(std::string_view text) {
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value = c >= 'A' && c <= 'Z'   ? c - 'A'
                    : c >= 'a' && c <= 'z' ? c - 'a' + 26
                    : c >= '0' && c <= '9' ? c - '0' + 52
                    : c == '+'             ? 62
                    : c == '/'             ? 63
                                           : -1;
        if (value < 0) continue;
        buffer = buffer << 6 | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(buffer >> bits));
        }
    }
    return bytes;
}

// Every image transmitted in `output` (a=T), in order; other commands (a=d)
// come back with empty pixels.
inline std::vector<KittyImage> ReadKittyImages(std::string_view output) {
    std::vector<KittyImage> images;
    int row = -1, column = -1;
    std::string payload;
    bool open = false;
    for (size_t i = 0; i < output.size(); ++i) {
        if (output.compare(i, 2, "\x1b[") == 0) {
            size_t j = i + 2;
            const int r = ReadNumber(output, j);
            int c = 1;
            if (j < output.size() && output[j] == ';') c = ReadNumber(output, ++j);
            if (j < output.size() && output[j] == 'H') {
                row = (r == 0 ? 1 : r) - 1;
                column = (c == 0 ? 1 : c) - 1;
            }
            continue;
        }
        if (output.compare(i, 3, "\x1b_G") != 0) continue;
        const size_t end = output.find("\x1b\\", i);
        if (end == std::string_view::npos) break;  // still arriving
        const std::string_view command = output.substr(i + 3, end - i - 3);
        const size_t semicolon = command.find(';');
        std::map<std::string, std::string> keys;
        for (std::string_view rest = command.substr(0, semicolon); !rest.empty();) {
            const size_t comma = rest.find(',');
            const std::string_view pair = rest.substr(0, comma);
            const size_t equals = pair.find('=');
            keys[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        if (!open) {
            images.push_back(KittyImage{keys, {}, row, column});
            payload.clear();
        }
        if (semicolon != std::string_view::npos) payload += command.substr(semicolon + 1);
        open = keys.count("m") != 0 && keys["m"] == "1";
        if (!open && images.back().keys["a"] == "T") {
            const std::vector<uint8_t> packed = FromBase64(payload);
            const int width = std::atoi(images.back().keys["s"].c_str());
            const int height = std::atoi(images.back().keys["v"].c_str());
            uLongf length = static_cast<uLongf>(width) * height * 3;
            images.back().rgb.resize(length);
            if (uncompress(images.back().rgb.data(), &length, packed.data(), packed.size()) != Z_OK) {
                images.back().rgb.clear();
            }
            images.back().rgb.resize(length);
        }
        i = end + 1;
    }
    return images;
}

}  // namespace tarvelin
