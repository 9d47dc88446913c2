// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file at a name without ever writing through a link: the programs'
// own files (the word bank, the user listing) are made anew where something
// else stands at their name, and a file that is kept (a history file) is only
// ever opened as the regular file it is.
#pragma once

#include <string>

namespace tarvelin {

enum class AtTheName {
    Replace,  // a link, pipe, socket or device node there is removed, and a regular file made
    Refuse,   // anything there but a regular file is refused
};

// Opens `path` with the open(2) `flags` (O_CLOEXEC added), never following a link
// at the name and never waiting for a pipe. Returns the descriptor, or -1 with
// `error` set to the Console error number: 75 for a name that holds no
// regular file (a folder, or what `Refuse` keeps).
int OpenAtName(const std::string& path, int flags, AtTheName rule, int& error);

}  // namespace tarvelin
