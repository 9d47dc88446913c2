// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of the console check program, each shown until a key moves on.
#pragma once

namespace tarvelin {

enum class CheckStep { Next, Leave };

CheckStep ShowCharacterChart();  // all 256 characters of code page 437
CheckStep ShowColourChart();     // 16 foregrounds on 8 backgrounds, and blinking
CheckStep ShowFortyColumns();    // the 40 x 25 text mode
CheckStep ShowKeyEcho();         // every key event as the program receives it
CheckStep ShowToneTest();        // Beep, Tone and PlayTune
CheckStep ShowGraphicsTest();    // the 640 x 350 mode: boxes, lines and text

}  // namespace tarvelin
