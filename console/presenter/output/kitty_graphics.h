// SPDX-License-Identifier: GPL-3.0-or-later
// Images for the kitty graphics protocol: raw 24-bit pixels, zlib-compressed,
// in base64 chunks of 4096 bytes, placed at the cursor and scaled by the
// terminal to a given number of cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvelin {

struct KittyPlacement {
    int id;  // the image's id: a new image under an id replaces the old one
    int columns;
    int rows;
};

// Appends the image `rgb` (width x height, three bytes a pixel) placed at the
// cursor over `placement`'s cells; the cursor stays where it is and the
// terminal sends no answer.
void AppendKittyImage(std::string& out, const std::vector<uint8_t>& rgb, int width, int height,
                      const KittyPlacement& placement);

// Appends the removal of image `id` and its data.
void AppendKittyRemoval(std::string& out, int id);

}  // namespace tarvelin
