// SPDX-License-Identifier: GPL-3.0-or-later
// Which machine the running code is attached to, and the fresh program state.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "console_state.h"

namespace tarvelin {
namespace {

std::unique_ptr<ConsoleState> g_console;

}  // namespace

ConsoleState& Con() {
    if (!g_console) {
        std::fputs("tarvelin: a console operation ran with no machine attached\n", stderr);
        std::abort();
    }
    return *g_console;
}

MachineBlock& Block() { return Con().link->Block(); }

void AttachMachine(MachineLink& link) {
    g_console = std::make_unique<ConsoleState>();
    g_console->link = &link;
}

void DetachMachine() {
    if (g_console) CloseChannels(g_console->files, false);
    g_console.reset();
}

}  // namespace tarvelin
