// SPDX-License-Identifier: GPL-3.0-or-later
// The 640 x 350 graphics mode: viewport, world window and lines and boxes, and
// the text cells of a graphics page (glyph pixels plus the text layer that lets
// a terminal show real letters). Drawing over a printed cell makes it a cell of
// pixels again.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "console_state.h"
#include "operation.h"
#include "screen_internal.h"

namespace tarvelin {
namespace {

// Draws lines, boxes and text cells into the graphics pages of the shared display block. Each page
// holds pixels and a text layer, and the two must change together: a cell's character stays only
// while its glyph pixels are untouched. DrawLine maps program coordinates through the world window
// and viewport to screen pixels, then clips them to the viewport. The public drawing calls check
// the mode and their arguments before changing state, and report to the link once the pixels are
// in place.
constexpr int kLastPaletteColour = 15;
// Far enough outside the screen that clipping still sees the right side.
constexpr double kCoordinateLimit = 1e6;

// Both corners are inclusive, so the whole screen ends at width - 1 and height - 1.
struct PixelRect {
    int x1, y1, x2, y2;
};

constexpr PixelRect kWholeScreen{0, 0, kGraphicsWidth - 1, kGraphicsHeight - 1};

void CheckGraphicsMode() { Check(Block().display.mode == DisplayMode::Graphics); }

GraphicsPage& ActivePage() {
    Display& d = Block().display;
    return d.graphics[d.activePage];
}

PixelRect Viewport() {
    const ScreenState& s = Con().screen;
    return PixelRect{s.viewX1, s.viewY1, s.viewX2, s.viewY2};
}

// Colour 0 is the palette's background, which SetColour chooses.
uint8_t Shown(int colour) { return static_cast<uint8_t>(colour == 0 ? Con().screen.background & 15 : colour); }

// kKeep passes too, so callers must replace it or skip the drawing before they call Shown, which
// would cut it to a byte.
void CheckColour(int colour) { Check(colour == kKeep || (colour >= 0 && colour <= kLastPaletteColour)); }

// Checks no bounds; callers clip first. Character 0 marks the whole cell as pixels, even when one
// pixel of it is drawn.
void SetPixel(GraphicsPage& page, int x, int y, uint8_t colour) {
    page.pixels[y][x] = colour;
    page.text[y / kCellPixelHeight][x / kCellPixelWidth].character = 0;
}

// Clamped before the cast, because converting a double beyond the range of int is undefined.
int ToPixel(double v) { return static_cast<int>(std::nearbyint(std::clamp(v, -kCoordinateLimit, kCoordinateLimit))); }

void FillClipped(GraphicsPage& page, int x1, int y1, int x2, int y2, uint8_t colour, const PixelRect& clip) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // A box wholly outside ends up reversed and the loops do nothing: x 700 to 720 against a clip
    // of 0 to 639 becomes 700 to 639.
    x1 = std::max(x1, clip.x1);
    y1 = std::max(y1, clip.y1);
    x2 = std::min(x2, clip.x2);
    y2 = std::min(y2, clip.y2);
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) SetPixel(page, x, y, colour);
    }
}

// Each side is clipped as a fill one pixel thick, so a side outside the clip vanishes instead of
// being drawn along the clip's edge.
void OutlineClipped(GraphicsPage& page, int x1, int y1, int x2, int y2, uint8_t colour, const PixelRect& clip) {
    FillClipped(page, x1, y1, x2, y1, colour, clip);
    FillClipped(page, x1, y2, x2, y2, colour, clip);
    FillClipped(page, x1, y1, x1, y2, colour, clip);
    FillClipped(page, x2, y1, x2, y2, colour, clip);
}

// Liang-Barsky: cuts the segment to the part inside `clip` (widened by just
// under half a pixel, so that ends which round inside stay where they are).
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const PixelRect& clip) {
    constexpr double margin = 0.49;
    // t0 and t1 bound the part of the segment still kept, as fractions of its length.
    double t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
    // p is the movement towards the outside of one edge, q the distance left to it. A negative p
    // enters and raises t0, a positive p leaves and lowers t1, and zero runs parallel, kept only
    // if inside. From x = -100 to 100 with the clip starting at 0, p = -200 and q = -99.51 give t0
    // = 0.49755, so the line starts at x = -0.49, which rounds to pixel 0.
    auto edge = [&](double p, double q) {
        if (p == 0) return q >= 0;
        double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!edge(-dx, x0 - (clip.x1 - margin)) || !edge(dx, clip.x2 + margin - x0) ||
        !edge(-dy, y0 - (clip.y1 - margin)) || !edge(dy, clip.y2 + margin - y0)) {
        return false;
    }
    // The start is saved because x0 and y0 are overwritten before the new end is worked out from
    // them.
    double sx = x0, sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

void LineClipped(GraphicsPage& page, double fx, double fy, double tx, double ty, uint8_t colour,
                 const PixelRect& clip) {
    // Clipping first also bounds the walk below, which takes one step per pixel however far away
    // the ends were.
    if (!ClipSegment(fx, fy, tx, ty, clip)) return;
    int x = ToPixel(fx), y = ToPixel(fy), x2 = ToPixel(tx), y2 = ToPixel(ty);
    // Bresenham's walk, with dy kept negative so that one error term serves all directions. From
    // (0,0) to (3,1) the error starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
    int dx = std::abs(x2 - x), dy = -std::abs(y2 - y);
    int sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
    for (int error = dx + dy;;) {
        if (x >= clip.x1 && x <= clip.x2 && y >= clip.y1 && y <= clip.y2) SetPixel(page, x, y, colour);
        // Tested after plotting, so a line of no length still draws its one pixel.
        if (x == x2 && y == y2) return;
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

// A point of the program's coordinates (world, or pixels relative to the
// viewport) as a screen pixel position.
double PixelX(double x) {
    const ScreenState& s = Con().screen;
    if (!s.worldSet) return s.viewX1 + x;
    // World 0 to 100 on a viewport from 100 to 300 puts x = 25 at 100 + 25 * 200 / 100 = 150. The
    // divisor is not zero because SetWorldWindow refuses equal edges.
    return s.viewX1 + (x - s.worldX1) * (s.viewX2 - s.viewX1) / (s.worldX2 - s.worldX1);
}

double PixelY(double y) {
    const ScreenState& s = Con().screen;
    if (!s.worldSet) return s.viewY1 + y;
    // The smaller world y lies at the top of the viewport; y grows downwards.
    return s.viewY1 + (y - s.worldY1) * (s.viewY2 - s.viewY1) / (s.worldY2 - s.worldY1);
}

}  // namespace

// Row and column count from 1 and are not checked. The colours are stored as given, without Shown,
// so the caller passes final palette values.
void PutGraphicsCell(GraphicsPage& page, int row, int column, uint8_t character, uint8_t attribute, int foreground,
                     int background) {
    const uint8_t* glyph = GlyphRows(character);
    int top = (row - 1) * kCellPixelHeight, left = (column - 1) * kCellPixelWidth;
    for (int y = 0; y < kCellPixelHeight; ++y) {
        for (int x = 0; x < kCellPixelWidth; ++x) {
            // The highest bit of a glyph row is its leftmost pixel.
            bool lit = glyph[y] & (0x80 >> x);
            page.pixels[top + y][left + x] = static_cast<uint8_t>(lit ? foreground : background);
        }
    }
    page.text[row - 1][column - 1] = Cell{character, attribute};
}

// Rows count from 1 and both ends are included. Character 0 leaves the cells as plain pixels,
// while the attribute is still recorded.
void BlankGraphicsRows(GraphicsPage& page, int top, int bottom, uint8_t attribute, int background) {
    for (int y = (top - 1) * kCellPixelHeight; y < bottom * kCellPixelHeight; ++y) {
        std::memset(page.pixels[y], background, kGraphicsWidth);
    }
    for (int r = top; r <= bottom; ++r) {
        for (Cell& cell : page.text[r - 1]) cell = Cell{0, attribute};
    }
}

void ScrollGraphicsRows(GraphicsPage& page, int top, int bottom, uint8_t attribute, int background) {
    // One fewer than the rows in the range, since the top row is overwritten; a range of one row
    // moves nothing and is just blanked. The areas overlap, hence memmove.
    size_t rows = static_cast<size_t>(bottom - top);
    std::memmove(page.pixels[(top - 1) * kCellPixelHeight], page.pixels[top * kCellPixelHeight],
                 sizeof page.pixels[0] * kCellPixelHeight * rows);
    std::memmove(page.text[top - 1], page.text[top], sizeof page.text[0] * rows);
    BlankGraphicsRows(page, bottom, bottom, attribute, background);
}

// Pixels hold the colour shown, not the number 0, so a new background means rewriting them on
// every page. Pixels drawn on purpose in the old background's colour change as well.
void RecolourGraphicsBackground(int oldBackground, int newBackground) {
    for (GraphicsPage& page : Block().display.graphics) {
        for (auto& row : page.pixels) {
            std::replace(std::begin(row), std::end(row), static_cast<uint8_t>(oldBackground),
                         static_cast<uint8_t>(newBackground));
        }
        for (auto& row : page.text) {
            for (Cell& cell : row) {
                // An attribute has three bits for the background, so colour 9 is matched as 1.
                // With old 1 and new 4, attribute 0x17 becomes 0x47; the mask 0x8F keeps the
                // foreground and the top bit.
                if (((cell.attribute >> 4) & 7) == (oldBackground & 7)) {
                    cell.attribute = static_cast<uint8_t>((cell.attribute & 0x8F) | ((newBackground & 7) << 4));
                }
            }
        }
    }
}

void ResetGraphicsView(ScreenState& screen) {
    screen.viewX1 = kWholeScreen.x1;
    screen.viewY1 = kWholeScreen.y1;
    screen.viewX2 = kWholeScreen.x2;
    screen.viewY2 = kWholeScreen.y2;
    // The old world limits may stay, as they are not read while this is false.
    screen.worldSet = false;
    screen.lastX = 0;
    screen.lastY = 0;
}

void SetViewport(int x1, int y1, int x2, int y2, int fillColour, int borderColour) {
    RunOperation([&] {
        CheckGraphicsMode();
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        Check(x1 >= 0 && y1 >= 0 && x2 < kGraphicsWidth && y2 < kGraphicsHeight);
        CheckColour(fillColour);
        CheckColour(borderColour);
        ScreenState& s = Con().screen;
        s.viewX1 = x1;
        s.viewY1 = y1;
        s.viewX2 = x2;
        s.viewY2 = y2;
        GraphicsPage& page = ActivePage();
        if (fillColour != kKeep) FillClipped(page, x1, y1, x2, y2, Shown(fillColour), kWholeScreen);
        if (borderColour != kKeep) {
            // The border lies one pixel outside the viewport, so it is clipped to the screen
            // instead; sides beyond the screen's edge are not drawn.
            OutlineClipped(page, x1 - 1, y1 - 1, x2 + 1, y2 + 1, Shown(borderColour), kWholeScreen);
        }
        Con().link->Changed();
    });
}

void SetWorldWindow(double x1, double y1, double x2, double y2) {
    RunOperation([&] {
        CheckGraphicsMode();
        Check(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2));
        Check(x1 != x2 && y1 != y2);
        ScreenState& s = Con().screen;
        // Sorted, so corners given in reverse do not mirror the picture: 10 to -10 is kept as -10
        // to 10.
        s.worldX1 = std::min(x1, x2);
        s.worldX2 = std::max(x1, x2);
        s.worldY1 = std::min(y1, y2);
        s.worldY2 = std::max(y1, y2);
        s.worldSet = true;
    });
}

void DrawLine(std::optional<Point> from, Point to, Coordinates coordinates, int colour, LineKind kind) {
    RunOperation([&] {
        CheckGraphicsMode();
        CheckColour(colour);
        ScreenState& s = Con().screen;
        // The last point is kept in program coordinates, so it is mapped anew if the window or
        // viewport has changed since.
        Point start = from ? *from : Point{s.lastX, s.lastY};
        // Relative counts from the start point: (5,-3) from (10,10) ends at (15,7).
        Point end = coordinates == Coordinates::Relative ? Point{start.x + to.x, start.y + to.y} : to;
        Check(std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(end.x) && std::isfinite(end.y));
        double fx = PixelX(start.x), fy = PixelY(start.y), tx = PixelX(end.x), ty = PixelY(end.y);
        // A world window can map a finite point beyond every pixel coordinate.
        Check(std::isfinite(fx) && std::isfinite(fy) && std::isfinite(tx) && std::isfinite(ty));
        // The unclipped end is kept, so a following line continues from the true point even when
        // that lies outside the viewport.
        s.lastX = end.x;
        s.lastY = end.y;
        uint8_t shown = Shown(colour == kKeep ? s.foreground & 15 : colour);
        GraphicsPage& page = ActivePage();
        switch (kind) {
            case LineKind::Line: LineClipped(page, fx, fy, tx, ty, shown, Viewport()); break;
            case LineKind::Box:
                OutlineClipped(page, ToPixel(fx), ToPixel(fy), ToPixel(tx), ToPixel(ty), shown, Viewport());
                break;
            case LineKind::FilledBox:
                FillClipped(page, ToPixel(fx), ToPixel(fy), ToPixel(tx), ToPixel(ty), shown, Viewport());
                break;
        }
        Con().link->Changed();
    });
}

}  // namespace tarvelin
