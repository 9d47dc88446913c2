// SPDX-License-Identifier: GPL-3.0-or-later
// A step taken in the program folder, the folder above scores, and back.
#include <string>

#include "console/console.h"
#include "console/paths.h"
#include "users/users.h"

namespace tarvelin {

void InProgramFolder(const std::function<void()>& step) {
    // By name: a scores that is a link leads back here, not to its target's folder.
    const std::string scoresFolder = CurrentFolder();
    ChangeFolder("..");
    step();
    ChangeFolder(scoresFolder);
}

}  // namespace tarvelin
