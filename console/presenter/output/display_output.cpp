// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/presenter/display_output.h"

namespace tarvelin {

void PresentDisplay(Renderer& renderer, const Display& display, const FrameOptions& options, Frame& wanted,
                    std::string& out) {
    const bool picture = display.mode == DisplayMode::Graphics && ShowsPagesAsImages(renderer.image);
    if (!picture) {
        if (renderer.image.placed) {
            // Sixel pixels stay until the cells under them are written: draw all afresh.
            RemovePageImage(renderer.image, out);
            ForgetTerminal(renderer);
        }
        ComposeFrame(display, options, wanted);
        RenderFrame(renderer, wanted, out);
        return;
    }
    ComposeFrame(display, options, wanted);  // for the rows below the picture
    for (int row = 0; row < renderer.image.pictureRows; ++row) {
        for (int column = 0; column < kFrameColumns; ++column) wanted.At(row, column) = TerminalCell{U' ', 0, 0};
    }
    RenderFrame(renderer, wanted, out);
    renderer.image.top = renderer.top;
    renderer.image.left = renderer.left;
    const size_t before = out.size();
    RenderPageImage(renderer.image, display.graphics[display.visiblePage % kGraphicsPages], out);
    renderer.row = renderer.column = -1;  // the picture moved the cursor
    // A terminal may show the cursor again after a picture (mlterm draws it as
    // a hollow box over it): hidden once more, as it is in graphics modes.
    if (out.size() != before) out += "\x1b[?25l";
    renderer.cursorVisible = 0;
}

std::string PictureRemoval(Renderer& renderer) {
    std::string out;
    RemovePageImage(renderer.image, out);
    return out;
}

}  // namespace tarvelin
