// SPDX-License-Identifier: GPL-3.0-or-later
// The visible page on the terminal: text and graphics pages as cells, or a
// graphics page as a picture where the terminal shows images.
#pragma once

#include <string>

#include "console/machine/machine_block.h"
#include "console/presenter/frame.h"
#include "console/presenter/renderer.h"

namespace tarvelin {

// Composes `display`'s visible page into `wanted` and appends to `out` what
// makes the terminal show it. Under a picture the cells are kept blank, so
// that nothing old shows through it or is left when it goes.
void PresentDisplay(Renderer& renderer, const Display& display, const FrameOptions& options, Frame& wanted,
                    std::string& out);

// Appends what removes a picture the terminal may still show (at the end of the run).
std::string PictureRemoval(Renderer& renderer);

}  // namespace tarvelin
