// SPDX-License-Identifier: GPL-3.0-or-later
// The drill program's start-up: the working folder, the text screen and the
// introduction.
#pragma once

namespace tarvelin {

void StartUp();
// Into scores, looked for in the current folder and then in each folder above;
// found nowhere, the program ends naming the error.
void ChangeIntoScoresFolder();

}  // namespace tarvelin
