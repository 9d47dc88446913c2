// SPDX-License-Identifier: GPL-3.0-or-later
// The PC's colours on a 256-colour terminal: the nearest of its fixed colours
// (the 6 x 6 x 6 cube and the grey ramp, 16-255). Entries 0-15 are left out on
// purpose: they follow the user's theme, where brown is often a dark yellow.
#pragma once

#include <array>
#include <cstdint>

#include "console/presenter/palette.h"

namespace tarvelin {

// The RGB colour the common 256-colour palette (xterm's) gives an index 16-255.
constexpr Rgb Xterm256Colour(int index) {
    if (index >= 232) {
        const auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
        return Rgb{grey, grey, grey};
    }
    constexpr uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
    const int cube = index - 16;
    return Rgb{kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

constexpr int DistanceSquared(const Rgb& a, const Rgb& b) {
    const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

constexpr uint8_t Nearest256Colour(const Rgb& colour) {
    int best = 16;
    for (int index = 17; index < 256; ++index) {
        if (DistanceSquared(Xterm256Colour(index), colour) < DistanceSquared(Xterm256Colour(best), colour))
            best = index;
    }
    return static_cast<uint8_t>(best);
}

// The 256-colour index of each PC colour.
constexpr std::array<uint8_t, 16> k256OfPc = [] {
    std::array<uint8_t, 16> table{};
    for (int pc = 0; pc < 16; ++pc) table[pc] = Nearest256Colour(kPcPalette[pc]);
    return table;
}();

}  // namespace tarvelin
