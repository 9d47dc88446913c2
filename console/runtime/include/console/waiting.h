// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting inside Console operations: never busy, with safe points, so that trap
// handlers still run while a program waits.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/key_press.h"

namespace tarvelin {

// A program that polls while it works (a word-bank build reads a key for every
// entry, each of a question's draws is seeded from the clock) makes this many
// polls flat out within the tick of the poll before; a loop that polls for
// longer is waiting, and from then on waits for each tick. Taking a key, or a
// wait that sleeps (a tone, a pause), gives them back.
constexpr int kBusyPolls = 1024;

// Where a kind of poll last came: its machine tick and the operation count.
struct PollMark {
    int64_t tick = -1;
    uint64_t operation = 0;
};

// How the running program polls, so that a polling loop of any shape idles.
struct PollingState {
    PollMark emptyKeyRead;
    PollMark clockRead;
    int busyPollsLeft = kBusyPolls;
    // An empty ReadKey that was not part of a flush: the program asked for a
    // key, so its next wait (a pause, an idle poll) is one that a key answers.
    bool keyAsked = false;
    bool discarding = false;  // inside DiscardWaitingKeys
};

int64_t MachineNow();
// Waits until the machine clock reaches `deadlineMicros`; keys stay waiting.
void WaitUntil(int64_t deadlineMicros);
// Moves new key events from the ring: trapped ones make their slot pending, the
// others wait for ReadKey.
void TakeKeyEvents();
// The oldest waiting key, if one waits (no idling, no safe point). Taking a
// key gives the busy polls back.
std::optional<KeyPress> TakeWaitingKey();
// Puts the keys taken from the ring but not yet read back in front of the
// ring, for the program that runs next (a PC's keyboard buffer outlives a program).
void ReturnWaitingKeys();
// True when a key waits for ReadKey.
bool KeyWaiting();
// The next moment a wait must wake for: the timer trap's next tick, if it runs.
int64_t NextTrapDeadline();
// Counts handler runs, so that a wait can tell that a trap fired.
uint64_t HandlersRun();
// Waits for a key without polling and takes it.
KeyPress WaitForKeyPress();
// Reads keys until none waits, as a screen does before it asks for one: what
// was typed before is no answer to it. Returns the keys it read.
std::vector<KeyPress> DiscardWaitingKeys();
// A poll (an empty ReadKey, a clock read) that comes in the same tick as the
// last one of its kind waits for the next tick, a key or a trap, when it is
// `tightOperations` or fewer operations after that one (a loop of nothing but
// polls) or the busy polls are used up; the first poll of a tick never waits.
// Then marks this poll.
void PacePoll(PollMark& last, uint64_t tightOperations);

}  // namespace tarvelin
