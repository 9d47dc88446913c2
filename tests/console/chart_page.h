// SPDX-License-Identifier: GPL-3.0-or-later
// A graphics page like the learning-curve chart: a thin grid, bars whose top
// and side faces are 5 pixels deep, and labels printed in the graphics mode.
// Drawn through the Console operations on whichever machine is attached.
#pragma once

#include <string>

#include "console/console.h"

namespace tarvelin {

inline void DrawChartPage() {
    SetScreenMode(ScreenMode::Graphics, 0, 0);
    SetColour(15, 0);
    auto line = [](double x1, double y1, double x2, double y2, int colour, LineKind kind = LineKind::Line) {
        DrawLine(Point{x1, y1}, Point{x2, y2}, Coordinates::Absolute, colour, kind);
    };
    constexpr int kLeft = 80, kRight = 600, kTop = 42, kBottom = 294;
    for (int y = kTop; y <= kBottom; y += 28) line(kLeft, y, kRight, y, 8);  // the grid, one pixel thin
    for (int x = kLeft; x <= kRight; x += 52) line(x, kTop, x, kBottom, 8);
    line(kLeft, kTop, kLeft, kBottom, 7);
    line(kLeft, kBottom, kRight, kBottom, 7);
    const int heights[] = {40, 72, 101, 130, 151, 170, 188, 201, 214, 222};
    for (int i = 0; i < 10; ++i) {
        const int x = kLeft + 14 + i * 52;
        const int top = kBottom - heights[i];
        line(x, top, x + 24, kBottom - 1, 1 + i % 6 + 8, LineKind::FilledBox);  // the front face
        for (int depth = 1; depth <= 5; ++depth) {
            line(x + depth, top - depth, x + 24 + depth, top - depth, 1 + i % 6);           // top face
            line(x + 24 + depth, top - depth, x + 24 + depth, kBottom - depth, 1 + i % 6);  // side face
        }
    }
    Locate(2, 20);
    PrintText("Learning curve: words known after each session");
    for (int i = 0; i < 10; ++i) {  // under the middle of each bar
        Locate(23, (kLeft + 14 + i * 52 + 12) / 8 + (i < 9 ? 1 : 0));
        PrintText(std::to_string(i + 1));
    }
    for (int mark = 0; mark <= 9; ++mark) {
        Locate(21 - 2 * mark, 5);
        PrintText(std::to_string(mark * 10));
    }
    Locate(25, 31);
    PrintText("Press any key");
}

}  // namespace tarvelin
