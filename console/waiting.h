// Waiting inside Console operations: never busy, with safe points, so that trap
// handlers still run while a program waits.
#pragma once

#include <cstdint>
#include <string>

namespace tarvelin {

int64_t MachineNow();
// Waits until the machine clock reaches `deadlineMicros`; keys stay waiting.
void WaitUntil(int64_t deadlineMicros);
// Moves new key events from the ring: trapped ones make their slot pending, the
// others wait for ReadKey.
void TakeKeyEvents();
// The oldest waiting key's code, or "" (no idling, no safe point).
std::string TakeWaitingKey();
// Puts the keys taken from the ring but not yet read back in front of the
// ring, for the program that runs next (a PC's keyboard buffer outlives a program).
void ReturnWaitingKeys();
// True when a key waits for ReadKey.
bool KeyWaiting();
// The next moment a wait must wake for: the timer trap's next tick, if it runs.
int64_t NextTrapDeadline();
// Counts handler runs, so that a wait can tell that a trap fired.
uint64_t HandlersRun();
// Waits for a key without polling and returns its code (the key is taken).
std::string WaitForKeyCode();
// A polling loop found nothing: sleep until the next clock tick, a key or a trap.
void IdleUntilNextTick();

}  // namespace tarvelin
