// SPDX-License-Identifier: GPL-3.0-or-later
// fla.exe: shows a prepared screen from the current folder ("fla HELP1.COM"), or
// lists the history files ("fla sho *.pts"), and returns.
#pragma once

#include <string>
#include <vector>

namespace tarvelin {

// The words of the command line after the program's name. Returns the
// program's exit code: kListingEndedByTheUser once a paged listing took the
// user's Enter or Esc, else 0.
int RunScreenUtility(const std::vector<std::string>& words);

// How long a screen stays on view before fla returns, in seconds (0: it returns
// at once). The callers of "L", "L.COM" and "r.com" draw over them straight away.
double HoldSeconds(const std::string& screenName);

}  // namespace tarvelin
