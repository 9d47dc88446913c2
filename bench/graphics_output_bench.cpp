// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes and time for a graphics page sent as a picture (kitty graphics, and
// sixel at several cell sizes): the whole page, one changed cell row, and a
// page that stays still. Budgets: a full page under 150 KB, composed and
// encoded in under 10 ms; an unchanged page 0 bytes.
#include <chrono>
#include <cstdio>
#include <string>

#include "console/machine/machine_link.h"
#include "console/presenter/display_output.h"
#include "tests/console/chart_page.h"

namespace {

using namespace tarvelin;

struct Protocol {
    const char* name;
    ImageProtocol protocol;
    int cellWidth, cellHeight;
};

constexpr Protocol kProtocols[] = {
    {"kitty", ImageProtocol::Kitty, 0, 0},         {"sixel 8x14", ImageProtocol::Sixel, 8, 14},
    {"sixel 6x13", ImageProtocol::Sixel, 6, 13},   {"sixel 11x22", ImageProtocol::Sixel, 11, 22},
    {"sixel 16x32", ImageProtocol::Sixel, 16, 32},
};

// A graphics page full of printed text: the most a page of letters can cost.
void DrawTextPage() {
    SetScreenMode(ScreenMode::Graphics, 0, 0);
    for (int row = 1; row <= 25; ++row) {
        SetColour(1 + row % 15, 0);
        Locate(row, 1);
        std::string line;
        for (int column = 0; column < (row == 25 ? 79 : 80); ++column)
            line += static_cast<char>('!' + (row * 7 + column) % 90);
        PrintText(line);
    }
}

struct Figures {
    size_t full = 0, oneRow = 0, unchanged = 0;
    double fullMillis = 0;
};

Figures Measure(const MachineBlock& block, GraphicsPage& page, const Protocol& protocol) {
    Figures figures;
    Frame frame;
    constexpr int kRuns = 40;
    auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < kRuns; ++run) {
        Renderer renderer;
        renderer.image.protocol = protocol.protocol;
        renderer.image.cellWidth = protocol.cellWidth;
        renderer.image.cellHeight = protocol.cellHeight;
        std::string out;
        PresentDisplay(renderer, block.display, FrameOptions{}, frame, out);
        figures.full = out.size();
        if (run + 1 < kRuns) continue;
        out.clear();
        PresentDisplay(renderer, block.display, FrameOptions{}, frame, out);
        figures.unchanged = out.size();
        page.pixels[150][320] ^= 1;  // one pixel in cell row 11
        out.clear();
        PresentDisplay(renderer, block.display, FrameOptions{}, frame, out);
        figures.oneRow = out.size();
        page.pixels[150][320] ^= 1;
    }
    figures.fullMillis =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRuns;
    return figures;
}

void Report(const char* pageName, void (*draw)()) {
    SimulatedMachine machine;
    AttachMachine(*machine.link);
    draw();
    DetachMachine();
    std::printf("  %s:\n", pageName);
    for (const Protocol& protocol : kProtocols) {
        const Figures f = Measure(*machine.block, machine.block->display.graphics[0], protocol);
        std::printf(
            "    %-12s full page %7.1f KB in %5.2f ms (budget 150 KB, 10 ms); one changed row %6.1f KB; "
            "unchanged %zu bytes\n",
            protocol.name, f.full / 1024.0, f.fullMillis, f.oneRow / 1024.0, f.unchanged);
    }
}

}  // namespace

int main() {
    std::printf("graphics_output_bench: graphics pages sent as pictures\n");
    Report("the learning-curve chart", DrawChartPage);
    Report("a page full of printed text", DrawTextPage);
    return 0;
}
