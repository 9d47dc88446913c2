// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/kitty_keys.h"

#include <unistd.h>

#include <string>

#include "terminal.h"

namespace tarvelin {
namespace {

// Disambiguated keys (Esc without a time-out), alternate keys (the shifted
// character and the key's place on a US keyboard), and every key as an escape
// code, which is what brings Shift, Ctrl and the lock states with letters too.
constexpr int kKittyFlags = 1 | 4 | 8;

}  // namespace

void AskForKittyKeys() { WriteAll(STDOUT_FILENO, "\x1b[?u"); }

void StartKittyKeys(KeyDecoder& decoder) {
    const std::string flags = std::to_string(kKittyFlags);
    // The way back is known before the mode is on. Again after a stop the flags
    // are set in place, since a second push would outlast the one pop.
    AddTerminalMode("\x1b[=" + flags + ";1u", "\x1b[<u");
    WriteAll(STDOUT_FILENO, "\x1b[>" + flags + "u");
    decoder.kittyKeys = true;
}

}  // namespace tarvelin
