// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a prepared screen with the Console operations.
#pragma once

#include "utilities/fla/ansi_screen.h"

namespace tarvelin {

// Draws the cells the screen draws, row by row, on the active page, and leaves the
// cursor where the file left it. Cells it does not draw keep what they show.
void ShowAnsiScreen(const AnsiScreen& screen);

}  // namespace tarvelin
