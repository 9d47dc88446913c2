// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher qvq: takes the program folder's lock for its run, gives the
// program files their working names, makes sure the working folder exists, and
// starts the first word-bank builder.
#pragma once

namespace tarvelin {

// Ends by starting lexbld_9.exe in its place, or on the error screen.
[[noreturn]] void RunLauncher();

}  // namespace tarvelin
