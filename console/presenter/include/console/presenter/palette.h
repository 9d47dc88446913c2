// SPDX-License-Identifier: GPL-3.0-or-later
// The PC's 16 colours: exact RGB for 24-bit terminals, and where each sits among
// a 16-colour terminal's ANSI colours (whose order differs: PC 1 is blue, ANSI 1 red).
#pragma once

#include <array>
#include <cstdint>

namespace tarvelin {

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// clang-format off
constexpr std::array<Rgb, 16> kPcPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

// ANSI colour number (0-7 normal, 8-15 bright) of each PC colour.
constexpr std::array<uint8_t, 16> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

}  // namespace tarvelin
