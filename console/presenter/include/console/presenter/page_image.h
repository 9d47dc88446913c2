// SPDX-License-Identifier: GPL-3.0-or-later
// A graphics page shown as one picture in real pixels (kitty graphics or
// sixel), covering the 80 x 25 cells of the text screen. Only the cell rows
// whose pixels changed are sent again; a page that stays still sends nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/machine/machine_block.h"

namespace tarvelin {

enum class ImageProtocol : uint8_t { None, Kitty, Sixel };

struct PageImage {
    ImageProtocol protocol = ImageProtocol::None;
    int cellWidth = 0;  // terminal pixels of one cell; 0: unknown
    int cellHeight = 0;
    // Cell rows from the top that the picture covers; the rest are drawn in
    // cells. xterm draws only one band of an image with sixel scrolling off
    // into its last text row.
    int pictureRows = kScreenRows;
    // How many sixel images the terminal keeps (0: no limit). xterm keeps 16
    // and then reuses the first for each new one: from then on every change
    // goes out as the whole picture in one image.
    int imageLimit = 0;
    int imagesSent = 0;
    int top = 0;  // where the picture's top left cell stands on a larger terminal
    int left = 0;
    bool placed = false;        // the terminal may hold our picture: remove it when done
    bool current = false;       // it shows `sent` exactly
    std::vector<uint8_t> sent;  // the page's pixels as last sent, 640 x 350
};

// The terminal can be given pages as pictures (sixel needs the cell size to
// scale the picture itself; kitty scales it to the cells).
bool ShowsPagesAsImages(const PageImage& image);

// Appends what makes the terminal show `page`: the cell rows that differ from
// what it shows, or nothing. The cursor is left anywhere.
void RenderPageImage(PageImage& image, const GraphicsPage& page, std::string& out);

// Appends the removal of the picture, if one may be shown.
void RemovePageImage(PageImage& image, std::string& out);

}  // namespace tarvelin
