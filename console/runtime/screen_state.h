// SPDX-License-Identifier: GPL-3.0-or-later
// Screen settings that belong to the running program, not to the machine.
#pragma once

namespace tarvelin {

struct ScreenState {
    int foreground = 7;  // 0-31; 16-31 blink
    int background = 0;  // 0-15; only bits 0-2 reach the attribute
    int windowTop = 1;
    int windowBottom = 24;
    // Graphics viewport and world window; the last point drawn.
    int viewX1 = 0, viewY1 = 0, viewX2 = 639, viewY2 = 349;
    bool worldSet = false;
    double worldX1 = 0, worldY1 = 0, worldX2 = 0, worldY2 = 0;
    double lastX = 0, lastY = 0;
};

}  // namespace tarvelin
