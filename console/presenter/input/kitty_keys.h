// SPDX-License-Identifier: GPL-3.0-or-later
// The kitty keyboard protocol: the terminal is asked at start-up whether it has
// it; where it answers, it is turned on, and off again on every way out.
#pragma once

#include "console/presenter/key_decoder.h"

namespace tarvelin {

// Writes the query (CSI ? u). The answer, if any, arrives among the keys, where
// the decoder notes it (kittyKeysOffered); the presenter never waits for it.
void AskForKittyKeys();

// Turns the protocol on (pushed on the terminal's own stack of modes, popped on
// every exit) and tells the decoder to read keys by it.
void StartKittyKeys(KeyDecoder& decoder);

}  // namespace tarvelin
