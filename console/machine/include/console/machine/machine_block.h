// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual PC: everything a real PC keeps in hardware, as one plain-data block.
// Hosted runs keep it in a memfd shared by the presenter and every program of the
// run; simulated runs keep it in the test's own memory. Only fixed-size plain data
// and lock-free atomics live here, so the block means the same in every process.
#pragma once

#include <termios.h>

#include <atomic>
#include <cstdint>

namespace tarvelin {

constexpr uint32_t kMachineMagic = 0x4E4C5654;  // "TVLN"
constexpr uint32_t kMachineVersion = 10;

constexpr int kScreenRows = 25;
constexpr int kMaxColumns = 80;
constexpr int kTextPages = 8;
constexpr int kGraphicsWidth = 640;
constexpr int kGraphicsHeight = 350;
constexpr int kGraphicsPages = 2;
constexpr int kCellPixelWidth = 8;
constexpr int kCellPixelHeight = 14;
constexpr int kKeyRingSize = 64;
constexpr int kToneQueueSize = 512;
constexpr int kErrorMessageSize = 512;
constexpr int kTerminalRestoreSize = 256;
constexpr int kSpeechTextSize = 1024;

// One BIOS clock tick: 1/18.2 s.
constexpr double kTicksPerSecond = 18.2;
constexpr int64_t kMicrosPerTick = 54945;  // 1e6 / 18.2, rounded

struct Cell {
    uint8_t character;  // code page 437
    uint8_t attribute;  // bits 0-3 foreground, 4-6 background, 7 blink
};

struct TextPage {
    Cell cells[kScreenRows][kMaxColumns];
};

// A graphics page: 16-colour pixels plus a text layer that remembers which
// character was printed into which 8 x 14 cell, so a terminal can show letters.
struct GraphicsPage {
    uint8_t pixels[kGraphicsHeight][kGraphicsWidth];
    Cell text[kScreenRows][kMaxColumns];  // character 0: no text in this cell
};

enum class DisplayMode : uint8_t { Text = 0, Graphics = 1 };

struct Display {
    DisplayMode mode;
    uint8_t width;  // text columns: 40 or 80
    uint8_t activePage;
    uint8_t visiblePage;
    uint8_t cursorRow;     // 1-based
    uint8_t cursorColumn;  // 1-based; width + 1 means "past the end of the row"
    uint8_t cursorVisible;
    uint8_t cursorStart;  // scan lines 0-31
    uint8_t cursorStop;
    // Drawn for a screen reader or a braille display (the user asked for it):
    // the terminal's cursor stands on the item in focus, nothing blinks and
    // block glyphs go out as blanks on their colour.
    uint8_t screenReader;
    // The item in focus while the program waits for a choice (1-based; row 0:
    // none named, the cursor's own place serves).
    uint8_t focusRow;
    uint8_t focusColumn;
    TextPage text[kTextPages];
    GraphicsPage graphics[kGraphicsPages];
};

// Bits of KeyEvent::shift, as the BIOS keeps them.
constexpr uint8_t kShiftRight = 0x01;
constexpr uint8_t kShiftLeft = 0x02;
constexpr uint8_t kShiftCtrl = 0x04;
constexpr uint8_t kShiftAlt = 0x08;
// Lock flags (Keyboard::lockFlags), same bit positions as the BIOS shift byte.
constexpr uint8_t kLockScroll = 0x10;
constexpr uint8_t kLockNum = 0x20;
constexpr uint8_t kLockCaps = 0x40;

// KeyEvent::flags
constexpr uint8_t kKeyExtended = 0x01;  // a grey key (arrows, Home, Del ...)

struct KeyEvent {
    uint8_t scanCode;
    uint8_t shift;      // kShift* bits held with the key
    uint8_t character;  // 0 for keys without a character
    uint8_t flags;
};

// Single producer (presenter or rig), single consumer (the running program).
struct Keyboard {
    std::atomic<uint32_t> pushed;  // events ever pushed; also the futex word
    std::atomic<uint32_t> taken;   // events ever taken
    KeyEvent ring[kKeyRingSize];
    std::atomic<uint8_t> lockFlags;  // kLock* bits; off unless a program sets them
    // While the program is blocked in a wait that a key answers, with no key
    // left to read (a flush before it included): `taken` + 1 as it stood then;
    // 0 while it is not. A typist that sees `pushed` + 1 here knows that its
    // next key goes to that wait.
    std::atomic<uint32_t> answerAwaited;
    // Asked for by a typist that answers the moment it is asked (the rig), so
    // that its own pace costs a timed question none of its time: kAnswerHoldOn
    // while it wants one, kAnswerHoldHeld while the clock stands for it.
    std::atomic<uint32_t> answerHold;
};

constexpr uint32_t kAnswerHoldOff = 0;
constexpr uint32_t kAnswerHoldOn = 1;
constexpr uint32_t kAnswerHoldHeld = 2;

enum class ToneKind : uint8_t { Sound = 0, Stop = 1 };

struct ToneRecord {
    int64_t startMicros;  // machine clock
    int64_t lengthMicros;
    float frequency;  // Hz; 32766 and 32767 are inaudible
    ToneKind kind;
    uint8_t articulationPad[3];
};

// A tone queued this soon (machine micros) after the last one ended starts at
// that end, joined to it without a gap; queued later, it starts when queued.
constexpr int64_t kToneJoinSlackMicros = 5000;

// Whether a tone can be heard at all: the sound output is woken only for these
// (a silent tone paces the program, and the listener has nothing to do for it).
inline bool AudibleFrequency(float frequency) { return frequency != 32766 && frequency != 32767 && frequency > 0; }

// Written by the running program only; the presenter reads what was queued.
struct Speaker {
    std::atomic<uint32_t> queued;    // records ever queued
    std::atomic<uint32_t> listened;  // nonzero while the sound output, its device closed, sleeps on it: wake it
    ToneRecord queue[kToneQueueSize];
    int64_t endMicros;  // when the last queued tone stops sounding
};

enum class SpeechEngine : uint32_t { Unknown = 0, Ready = 1, Missing = 2 };

// What the program asks to be spoken. It writes `text` (the speech engine's
// input: words, or phonemes in [[ ]]), then bumps `asked`; an empty text
// stops what is spoken. The presenter speaks the latest text once the audible
// tones queued before it have ended, cuts it when a newer request comes, and sets
// `spoken` to the number of the request it finished or cut.
struct Speech {
    std::atomic<uint32_t> asked;  // also the futex word the presenter's speech waits on
    std::atomic<uint32_t> spoken;
    std::atomic<uint32_t> engine;  // SpeechEngine, as the presenter found it
    char text[kSpeechTextSize];
};

// The machine's clock: machine micros = (monotonic now - epochMonotonic) * rate,
// standing still at pausedAtMonotonic while the presenter has paused it (the
// program cannot be seen). A resume moves the epoch on by the pause, so the
// clock goes on where it stood. `sequence` is odd while the presenter changes
// the two: a reader that saw it change reads again.
struct Clock {
    std::atomic<int64_t> epochMonotonicMicros;     // CLOCK_MONOTONIC when the machine was made, plus pauses
    std::atomic<int64_t> pausedAtMonotonicMicros;  // 0: running
    std::atomic<uint32_t> sequence;
    int64_t epochWallMicros;  // local wall-clock micros since midnight of epochDay
    int32_t epochDayOffset;   // days since 1970-01-01 of that midnight (local)
    uint32_t rate;            // 1 = real time; the rig may run faster
    int64_t simulatedMicros;  // the virtual clock of a simulated machine
};

// How to give the user's terminal back. The presenter fills it in while it
// holds the terminal; the program it hosts uses it if the presenter is killed
// outright, which leaves the presenter no chance to restore anything itself.
struct TerminalHandback {
    int32_t presenter;                    // process id of the presenter; 0: a run without one
    std::atomic<uint32_t> inUse;          // the terminal is in full-screen use
    std::atomic<uint32_t> presenterEnds;  // its SIGTERM to the program is an ordinary end, no hand-back
    termios original;                     // its modes before the presenter changed them
    uint32_t restoreLength;
    char restore[kTerminalRestoreSize];  // bytes that leave full-screen use
};

struct MachineBlock {
    uint32_t magic;
    uint32_t version;
    uint32_t size;
    Display display;
    Keyboard keyboard;
    Speaker speaker;
    Speech speech;
    Clock clock;
    uint16_t handoffWord;
    // 0: every draw is seeded from the clock, as programs ask. Otherwise this
    // word stands in for the clock's seed, so that a run can be replayed exactly.
    uint64_t seedWord;
    std::atomic<uint32_t> changes;        // bumped on every visible change; the presenter watches it
                                          // (kFreshChanges in a fresh block)
    std::atomic<uint32_t> changeWatched;  // nonzero while the presenter waits for a change: notify it
    char lastError[kErrorMessageSize];    // message of a program that died, for the presenter
    TerminalHandback terminal;
};

// The change counter of a block nothing has been drawn on yet.
constexpr uint32_t kFreshChanges = 1;

// Puts a fresh block into the state of a PC just switched on: 80 x 25 text,
// blank pages in 7 on 0, cursor visible at the top left.
void InitialiseMachineBlock(MachineBlock& block);

}  // namespace tarvelin
