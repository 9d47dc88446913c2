// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes the presenter sends to the terminal for a one-cell change and for a
// full-screen change, and the time it takes to compose and render a frame.
// Budget: a one-cell change well under 100 bytes.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "console/machine/machine_block.h"
#include "console/presenter/frame.h"
#include "console/presenter/renderer.h"

namespace {

using namespace tarvelin;

struct Screen {
    std::unique_ptr<MachineBlock> block = std::make_unique<MachineBlock>();
    Renderer renderer;
    Frame frame;

    explicit Screen(ColourDepth depth) {
        InitialiseMachineBlock(*block);
        renderer.depth = depth;
        renderer.shapes = CursorShapeControl::Decscusr;
    }
    TextPage& Page() { return block->display.text[0]; }
    size_t Send() {
        ComposeFrame(block->display, FrameOptions{}, frame);
        std::string out;
        RenderFrame(renderer, frame, out);
        return out.size();
    }
};

// A screen like the drill's: a box, rows of text in a few colours, a status line.
void DrawTypicalPage(TextPage& page, int seed) {
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kMaxColumns; ++column) {
            uint8_t character = static_cast<uint8_t>('a' + (row * 7 + column * 3 + seed) % 26);
            uint8_t attribute = row == 24 ? 0x70 : (row < 3 ? 0x1F : 0x07 + (column / 20) + seed % 3);
            if (row == 3 || row == 20) character = 0xCD;
            if ((column == 0 || column == 79) && row > 3 && row < 20) character = 0xBA;
            page.cells[row][column] = Cell{character, attribute};
        }
    }
}

template <class Body>
double MicrosPerCall(Body body) {
    constexpr int kCalls = 2000;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) body(i);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kCalls;
}

void ReportBytes(ColourDepth depth, const char* name) {
    Screen screen(depth);
    DrawTypicalPage(screen.Page(), 0);
    const size_t first = screen.Send();

    screen.Page().cells[12][40] = Cell{0xDB, 0x4E};  // a new character in new colours
    const size_t oneCell = screen.Send();
    screen.Page().cells[12][41].character = 'Z';  // a new character in the colours around it
    const size_t oneCharacter = screen.Send();

    DrawTypicalPage(screen.Page(), 1);  // every cell changes, character and colour
    const size_t fullScreen = screen.Send();
    const size_t unchanged = screen.Send();

    std::printf("  %-10s one cell (character and colours) %3zu bytes, one character %3zu bytes (budget < 100)\n", name,
                oneCell, oneCharacter);
    std::printf("  %-10s full-screen change %5zu bytes, first frame with clear %5zu bytes, unchanged frame %zu bytes\n",
                "", fullScreen, first, unchanged);
}

void ReportTimes() {
    Screen text(ColourDepth::TrueColour);
    const double textMicros = MicrosPerCall([&](int i) {
        text.Page().cells[i % 25][i % 80].character = static_cast<uint8_t>('a' + i % 26);
        text.Send();
    });
    Screen graphics(ColourDepth::TrueColour);
    graphics.block->display.mode = DisplayMode::Graphics;
    GraphicsPage& page = graphics.block->display.graphics[0];
    for (int y = 0; y < kGraphicsHeight; ++y) {
        for (int x = 0; x < kGraphicsWidth; ++x) page.pixels[y][x] = static_cast<uint8_t>((x / 37 + y / 23) % 16);
    }
    const double graphicsMicros = MicrosPerCall([&](int i) {
        page.pixels[i % kGraphicsHeight][i % kGraphicsWidth] ^= 1;
        graphics.Send();
    });
    std::printf("  compose and render one frame: text %.1f us, graphics %.1f us\n", textMicros, graphicsMicros);
}

}  // namespace

int main() {
    std::printf("presenter_output_bench: terminal output of the presenter's renderer\n");
    ReportBytes(ColourDepth::TrueColour, "24-bit");
    ReportBytes(ColourDepth::Sixteen, "16 colours");
    ReportTimes();
    return 0;
}
