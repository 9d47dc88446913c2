// The drill program's start-up: the working folder, the text screen and the
// introduction.
#pragma once

namespace tarvelin {

void StartUp();

}  // namespace tarvelin
