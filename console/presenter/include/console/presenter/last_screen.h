// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's last screen as plain text, for the terminal's normal screen
// once the alternate screen that showed it is gone.
#pragma once

#include <string>

#include "console/machine/machine_block.h"
#include "console/presenter/cp437.h"

namespace tarvelin {

// The visible page's rows as lines, each ending in a newline: trailing
// blanks dropped, blank rows above and below the text dropped, blank rows
// between kept. Empty when the page is blank (a program that cleared its
// screen on purpose). Graphics pages give the text printed on them. In the
// PC's own codes the text is framed by the console's switch to its font map
// and back.
std::string LastScreenText(const Display& display, TextEncoding encoding = TextEncoding::Utf8);

}  // namespace tarvelin
