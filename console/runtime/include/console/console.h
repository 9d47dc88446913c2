// SPDX-License-Identifier: GPL-3.0-or-later
// The Console: the one layer that touches the screen, keyboard, speaker, clock,
// files and other programs. Every operation is a free function over the machine
// the program is attached to, under the name the programs' screens are written in.
//
// Positions are 1-based. Texts are byte strings in code page 437.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/colours.h"
#include "console/key_press.h"
#include "console/machine/machine_block.h"

namespace tarvelin {

class MachineLink;

// An argument that may be omitted: the setting in force is kept.
constexpr int kKeep = -1;

// ---- numbers and values ---------------------------------------------------------

// A number as the programs print it: an integer prints all its digits, a real at
// most 7 significant digits.
struct Number {
    Number(int v) : value(v), isInteger(true) {}
    Number(long v) : value(static_cast<double>(v)), isInteger(true) {}
    Number(long long v) : value(static_cast<double>(v)), isInteger(true) {}
    Number(unsigned v) : value(v), isInteger(true) {}
    Number(double v) : value(v), isInteger(false) {}
    double value;
    bool isInteger;
};

// A value for a template or a file line: a number or a text.
struct Value {
    Value(Number n) : number(n) {}
    Value(int v) : number(v) {}
    Value(long v) : number(v) {}
    Value(long long v) : number(v) {}
    Value(double v) : number(v) {}
    Value(std::string_view t) : number(0), text(t), isText(true) {}
    Value(const char* t) : number(0), text(t), isText(true) {}
    Value(const std::string& t) : number(0), text(t), isText(true) {}
    Number number;
    std::string text;
    bool isText = false;
};

enum class LineEnd { No, Yes };

// ---- screen ---------------------------------------------------------------------

enum class ScreenMode { Keep, Text, Graphics };  // Graphics: 640 x 350, 16 colours

void SetScreenMode(ScreenMode mode, int activePage = kKeep, int visiblePage = kKeep);
void SetTextWidth(int columns);
void Locate(int row, int column = kKeep);
enum class CursorVisibility { Keep, Hidden, Visible };
void SetCursor(CursorVisibility visible, int startLine = kKeep, int stopLine = kKeep);
void SetColour(int foreground, int background = kKeep);
inline void SetColour(ColourPair colours) { SetColour(colours.foreground, colours.background); }
ColourPair ColourInForce();
void PrintText(std::string_view text);
void PrintLine(std::string_view text = {});
void PrintNumber(Number number, LineEnd end = LineEnd::No);
std::string NumberText(Number number);
void PrintWithTemplate(std::string_view pattern, std::initializer_list<Value> values, LineEnd end = LineEnd::No);
void ClearScreen();
void ClearWindowAndBottomRow();
void ClearTextWindow();
void SetTextWindow(int topRow, int bottomRow);
void ResetTextWindow();
void CopyPage(int sourcePage, int destinationPage);
int CellAttribute(int row, int column);
// The colours a cell's attribute stands for, as SetColour takes them, so that
// a saved cell is written again as it stood.
ColourPair AttributeColours(int attribute);
int CellCharacter(int row, int column);
int CursorColumn();
int CursorRow();
// The screen drawn for a screen reader or a braille display: asked for by
// TARVELIN_SCREEN_READER=1 at the start, or by the user's own setting.
bool ScreenReaderMode();
void SetScreenReaderMode(bool on);
// Where the program waits for a choice, the item in focus (the highlighted
// choice, the selected name, the prompt's key): in screen-reader mode the
// terminal's cursor stands there until a key is taken. Nothing otherwise.
void SetFocus(int row, int column);
// The focus on the lowest place the active page shows `text` (a prompt's key);
// false where it shows nowhere.
bool FocusOnText(std::string_view text);
// What the screen operations change while one of these lives reaches the
// terminal in one frame when the last one ends, not part by part. A wait
// inside (a key, a tone, a pause) shows what was drawn up to it first.
struct ScreenChangesTogether {
    ScreenChangesTogether();
    ~ScreenChangesTogether();
    ScreenChangesTogether(const ScreenChangesTogether&) = delete;
    ScreenChangesTogether& operator=(const ScreenChangesTogether&) = delete;
};

// ---- graphics (640 x 350 mode) --------------------------------------------------

struct Point {
    double x;
    double y;
};
enum class LineKind { Line, Box, FilledBox };
enum class Coordinates { Absolute, Relative };

void SetViewport(int x1, int y1, int x2, int y2, int fillColour, int borderColour);
void SetWorldWindow(double x1, double y1, double x2, double y2);
// `from` omitted: the end of the previous line. Relative: `to` is an offset from the start.
void DrawLine(std::optional<Point> from, Point to, Coordinates coordinates, int colour, LineKind kind = LineKind::Line);

// ---- keyboard and traps ---------------------------------------------------------

// The PC's key poll: "" when no key waits; one character; or character 0 and
// the scan code.
std::string ReadKey();
// The same poll, the key as the programs read it.
std::optional<KeyPress> ReadKeyPress();

enum class TrapState { Off, On, Stopped };
using TrapHandler = std::function<void()>;

constexpr int kFirstTrapSlot = 15;
constexpr int kLastTrapSlot = 25;
// Shift-state byte of a trap definition: the keyboard's shift and lock bits, and a
// flag of its own for the grey keys.
constexpr int kTrapShift = kShiftLeft | kShiftRight;
constexpr int kTrapCtrl = kShiftCtrl;
constexpr int kTrapAlt = kShiftAlt;
constexpr int kTrapNumLock = kLockNum;
constexpr int kTrapCapsLock = kLockCaps;
constexpr int kTrapExtended = 0x80;

void DefineTrapKey(int slot, int shiftState, int scanCode);
void OnKeyTrap(int slot, TrapHandler handler);
void SetKeyTrap(int slot, TrapState state);
void OnTimer(double seconds, TrapHandler handler);
void SetTimerTrap(TrapState state);
// The timer's state now (a handler that must put it back as it found it asks).
TrapState TimerTrapState();
TrapState KeyTrapState(int slot);

// Traps set for the length of a scope, each put back as it was on leaving it:
// on a return as SetKeyTrap and SetTimerTrap would (a handler may run at that
// safe point), on an exception quietly, with no handler run.
//   TrapScope helpShown({{kEscKeySlot, TrapState::Off}});
struct KeyTrapSetting {
    int slot;
    TrapState state;
};
class TrapScope {
public:
    explicit TrapScope(std::initializer_list<KeyTrapSetting> keys, std::optional<TrapState> timer = std::nullopt);
    ~TrapScope() noexcept(false);
    TrapScope(const TrapScope&) = delete;
    TrapScope& operator=(const TrapScope&) = delete;

private:
    std::vector<KeyTrapSetting> before_;
    std::optional<TrapState> timerBefore_;
    int exceptionsAtStart_;
};
void SleepSeconds(double seconds);  // 0: no limit
void ClearLockFlags(int mask);      // kLockScroll, kLockNum, kLockCaps (machine_block.h)

// ---- sound ----------------------------------------------------------------------

constexpr double kSilentFrequency = 32767;
void Beep();
void Tone(double frequency, double ticks);
void PlayTune(std::string_view tune);
// Speech through the speaker's sound, once the audible tones queued before have ended:
// words, or the speech engine's phonemes in [[ ]]. A later request replaces it.
void Speak(std::string_view text);
void StopSpeaking();
// Still being said (or waiting for the tones before it).
bool Speaking();
// Waits until what was asked has been said, or a key waits (it stays to be read).
void WaitWhileSpeaking();
// No speech engine ready (none found, no sound to speak through, or no
// presenter that speaks, as in the rig).
bool SpeechMissing();

// ---- clock and random numbers ---------------------------------------------------

double SecondsSinceMidnight();
std::string DateText();  // "mm-dd-yyyy"
std::string TimeText();  // "hh:mm:ss"
// The machine's seed word, when set, stands in for `seed`: a replayed run draws alike.
void SeedRandom(double seed);
double RandomUnit();  // [0, 1)

// ---- files and folders ----------------------------------------------------------

enum class FileMode { Input, Output, Append, Binary, Random };
enum class FieldKind { Text, Number };

struct Field {
    std::string text;
    double number = 0;
};

void OpenFile(std::string_view name, FileMode mode, int channel, int recordLength = 128);
int FreeChannel();
void CloseFile(int channel);
void CloseAllFiles();
void FlushAllFiles();
bool EndOfFile(int channel);
Field ReadField(int channel, FieldKind kind);
// The same rules for a line already read: the field is taken off its front; an
// empty line raises "input past end".
Field ReadField(std::string_view& line, FieldKind kind);
// The next line of an Input channel without its line end (CR, CR LF or LF).
std::string ReadLine(int channel);
void WriteFields(int channel, std::initializer_list<Value> values);
// Random mode: record `position`, as many bytes as the record length, into `buffer`.
// Binary mode: buffer.size() bytes from byte `position`.
void GetRecord(int channel, long position, std::string& buffer);
// Position omitted: the current position.
void PutRecord(int channel, std::optional<long> position, std::string_view data);
void DeleteFiles(std::string_view pattern);
void RenameFile(std::string_view oldName, std::string_view newName);
void ChangeFolder(std::string_view path);
void MakeFolder(std::string_view path);

// ---- programs -------------------------------------------------------------------

void RunCommand(std::string_view commandLine);
// A line whose outside program only shows something (the screen utility): what
// would go wrong with that program is not drawn over the caller's screen but
// returned in words, the first time in this program only; "" otherwise. On a
// simulated machine a program that is there counts as run.
std::string RunShowingCommand(std::string_view commandLine);
// The exit code of the outside program the last RunCommand (or RunShowingCommand) started; 0 when
// that command started none.
int LastCommandExitCode();
// The screen-display utility's exit code when the user's Enter or Esc has
// already ended the listing it paged through: its caller waits for no other.
constexpr int kListingEndedByTheUser = 3;
void RunProgram(std::string_view fileName);  // returns only when it could not start
[[noreturn]] void EndProgram(int exitCode = 0);
void StoreHandoffWord(uint16_t value);
uint16_t LoadHandoffWord();

// Thrown by EndProgram (and by an error that no handler takes): unwinds the
// program to the console's start-up, which ends the process with `exitCode`,
// or, with `signal`, by that signal as its default would have ended it.
struct ProgramEnded {
    int exitCode;
    int signal = 0;
};

// Hang-up, terminate and interrupt: with a handler, the first of them runs it
// once, at the next safe point (a wait is cut short), with the signal's number;
// the handler ends the program by that signal (EndBySignal), or returns and
// the program goes on to its own end. A second signal ends the program at once.
// An empty handler: the signals are handled as before the first handler.
using EndingHandler = std::function<void(int signal)>;
void OnEndingSignal(EndingHandler handler);
[[noreturn]] void EndBySignal(int signal);

// ---- error handling -------------------------------------------------------------

// The error numbers the operations raise.
enum ErrorNumber : int {
    kIllegalFunctionCall = 5,
    kSubscriptOutOfRange = 9,
    kTypeMismatch = 13,
    kResumeWithoutError = 20,
    kBadFileNameOrNumber = 52,
    kFileNotFound = 53,
    kBadFileMode = 54,
    kFileAlreadyOpen = 55,
    kDeviceIoError = 57,
    kFileAlreadyExists = 58,
    kDiskFull = 61,
    kInputPastEnd = 62,
    kBadRecordNumber = 63,
    kBadFileName = 64,
    kTooManyFiles = 67,
    kPermissionDenied = 70,
    kDiskNotReady = 71,
    kRenameAcrossDisks = 74,
    kPathFileAccessError = 75,
    kPathNotFound = 76,
};

enum class ErrorResume { Next };
using ErrorHandler = std::function<ErrorResume(int errorNumber)>;

void OnError(ErrorHandler handler);  // an empty handler: none
ErrorResume ResumeNext();

// Raises an error of the program's own (a table that overflows, say) as a
// failing operation does: the installed handler takes it; with none the program
// ends naming it. Resumed either way, it returns.
void RaiseError(int errorNumber);

// ---- start-up -------------------------------------------------------------------

// Runs a program's body on the machine the environment names, or hosts a new one
// (this process becomes the presenter of a forked child) when it names none.
// Returns the exit code for main.
int RunConsoleProgram(int argc, char** argv, const std::function<void()>& body);

// True, after a line on standard error that says why, when this process would
// have to host a machine and has no terminal to show it on: what a program's
// start-up refuses, for a command to refuse before it changes anything.
bool RefusedWithoutTerminal();

// Attaches the calling code to a machine (tests use a simulated one) with the
// program state of a freshly started program; Detach forgets it.
void AttachMachine(MachineLink& link);
void DetachMachine();

}  // namespace tarvelin
