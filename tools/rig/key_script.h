// SPDX-License-Identifier: GPL-3.0-or-later
// Key scripts: what the rig types, written the way a person reads keys.
//
//   abc Hello 42       printable characters type themselves (US layout; a capital or a
//                      shifted symbol arrives with the Shift bit, as on a PC)
//   {Enter} {Esc} {Tab} {Backspace} {Space}
//   {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del}
//   {F1} ... {F12}     {KP0} ... {KP9} {KP+} {KPEnter}, {KPLeft} ... (Num Lock off)
//   {Shift+F3} {Ctrl+F7} {Alt+F1} {Shift+Tab} {Ctrl+Left} {Ctrl+c} {Alt+x} {Shift+a}
//   {Ctrl+Shift+F3}    modifiers together
//   {Wait 500}         let 500 ms pass on the machine's clock
//   {Until Name:}      wait until "Name:" shows on the visible page
//   {{                 a literal "{"
//
// A key in braces is named as the key table names it (console/machine/key_table.h),
// without regard to case.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/machine/machine_block.h"

namespace tarvelin {

enum class KeyStepKind { Press, Wait, Until };

struct KeyStep {
    KeyStepKind kind = KeyStepKind::Press;
    KeyEvent key{};             // Press
    int64_t machineMillis = 0;  // Wait
    std::string text;           // Until (UTF-8, as ScreenText shows it)
};

// Raises std::invalid_argument naming the part of the script it cannot read.
std::vector<KeyStep> ParseKeyScript(std::string_view script);

}  // namespace tarvelin
