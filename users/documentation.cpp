// SPDX-License-Identifier: GPL-3.0-or-later
// The documentation: the outside viewer run from the program folder, on page 1.
#include "console/console.h"
#include "users/users.h"

namespace tarvelin {
namespace {

constexpr int kDocumentationPage = 1;

}  // namespace

void ShowDocumentation() {
    SetScreenMode(ScreenMode::Text, kDocumentationPage, kDocumentationPage);
    SetColour(kKeep, Blue);
    ClearScreen();
    InProgramFolder([] { RunCommand("qv-doc.exe"); });
    ClearScreen();
}

}  // namespace tarvelin
