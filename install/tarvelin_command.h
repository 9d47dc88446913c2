// SPDX-License-Identifier: GPL-3.0-or-later
// The `tarvelin` command: makes or updates the user's program folder from the
// installed programs, then starts the launcher there.
#pragma once

namespace tarvelin {

// Exit status 2 for a bad option or a folder that cannot be made; 1 where
// Tarvelin refuses to start (it runs from the folder already, or there is no
// terminal to show it on). On success it does not return: the launcher takes
// the process over.
int RunTarvelinCommand(int argc, char** argv);

}  // namespace tarvelin
