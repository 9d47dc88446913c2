// Leaving the drill program: the bank deleted, the program files hidden again.
#pragma once

namespace tarvelin {

// Never returns: the screen is left grey on black and empty.
[[noreturn]] void EndSession();
// In the program folder: the four program files under their hidden names.
void HideProgramFiles();

}  // namespace tarvelin
