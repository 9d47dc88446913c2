// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/console_check/check_pages.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/machine/key_table.h"
#include "console_state.h"
#include "console/waiting.h"

namespace tarvelin {
namespace {

// Draws six test pages for someone to judge by eye and ear: characters, colours, 40 columns, keys,
// tones and graphics. Each Show function sets up the screen it needs, draws, waits for keys and
// returns a CheckStep that tells its caller to go on or to leave. StartPage and PrintAt do the
// common work of the 80-column pages, while the 40-column and graphics pages set their own modes.
constexpr int kPages = 6;
// What ReadKey gives for Esc.
const std::string kEsc = Keys::Esc.Text();

// Results are cut to 127 characters and end at the first zero byte. The values go through C
// varargs, so a std::string must be passed as c_str().
std::string Format(const char* format, auto... values) {
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// An empty string from ReadKey is taken as no key yet, so callers get at least one byte.
std::string WaitForKey() {
    for (;;) {
        std::string key = ReadKey();
        if (!key.empty()) return key;
        SleepSeconds(0);
    }
}

CheckStep StepFor(const std::string& key) { return key == kEsc ? CheckStep::Leave : CheckStep::Next; }

// The colour stays set afterwards, so text printed without this helper needs a SetColour of its
// own first.
void PrintAt(int row, int column, std::string_view text, int foreground, int background) {
    Locate(row, column);
    SetColour(foreground, background);
    PrintText(text);
}

// A fresh 80-column page: title bar on row 1, hint bar on row 25.
void StartPage(int number, std::string_view title, std::string_view hint = "Any key: next page    Esc: leave") {
    // Everything is set anew because the page before may have left 40 columns, a visible cursor or
    // other colours.
    SetScreenMode(ScreenMode::Text);
    SetTextWidth(80);
    SetCursor(CursorVisibility::Hidden);
    SetColour(7, 0);
    ClearScreen();
    std::string bar = Format(" Console check %d/%d: ", number, kPages) + std::string(title);
    // Padding to 80 carries the bar's background across the whole row; a longer title would be
    // cut.
    bar.resize(80, ' ');
    PrintAt(1, 1, bar, 15, 1);
    std::string bottom = " " + std::string(hint);
    bottom.resize(80, ' ');
    PrintAt(25, 1, bottom, 0, 7);
}

struct Sample {
    const char* codes;  // code page 437
    int colour;
    const char* name;
};

// Glyphs the programs draw with, each in a colour named under it.
void PrintSamples(int row, int column, int background) {
    const Sample samples[] = {
        {"\xC9\xCD\xBB \xBA", 14, "yellow"},
        {"\xDB", 4, "red"},
        {"\xDF", 2, "green"},
        {"\xDC", 6, "brown"},
        {"\xB0\xB1\xB2", 11, "lt cyan"},
        {"\x01", 15, "white"},
        {"\x10 \x11", 13, "lt magenta"},
        {"\x18 \x19", 10, "lt green"},
    };
    for (const Sample& s : samples) {
        PrintAt(row, column, s.codes, s.colour, background);
        PrintAt(row + 1, column, s.name, 7, 0);
        // Moves on by the wider of glyphs and name, plus a gap of two: "yellow" is 6 wide against
        // 5 glyph cells, so the next sample starts 8 columns on. One byte is one cell in this code
        // page, so size() is the width.
        column += static_cast<int>(std::max(std::string_view(s.codes).size(), std::string_view(s.name).size())) + 2;
    }
}

// ---- the key echo ------------------------------------------------------------

std::string ShiftNames(uint8_t shift) {
    // Each name brings its leading space, so the result can follow the hex value directly, and
    // either Shift key gives the same name.
    std::string names;
    if ((shift & (kShiftLeft | kShiftRight)) != 0) names += " Shift";
    if ((shift & kShiftCtrl) != 0) names += " Ctrl";
    if ((shift & kShiftAlt) != 0) names += " Alt";
    return names;
}

}  // namespace

CheckStep ShowCharacterChart() {
    StartPage(1, "code page 437 (row = high digit, column = low digit)");
    for (int low = 0; low < 16; ++low) PrintAt(3, 8 + low * 4, Format("_%X", low), 8, 0);
    for (int high = 0; high < 16; ++high) {
        PrintAt(4 + high, 3, Format("%X_", high), 8, 0);
        for (int low = 0; low < 16; ++low) {
            // The glyph stands under the digit of its "_X" label, which starts one column earlier.
            // Code 0x82 is at high 8, low 2. The string is built by length because Format would
            // lose code 0.
            PrintAt(4 + high, 9 + low * 4, std::string(1, static_cast<char>(high * 16 + low)), 15, 0);
        }
    }
    PrintSamples(21, 3, 1);
    return StepFor(WaitForKey());
}

CheckStep ShowColourChart() {
    StartPage(2, "colours: foreground 0-15 across, background 0-7 down");
    for (int fg = 0; fg < 16; ++fg) PrintAt(3, 9 + fg * 4, Format("%2d", fg), 7, 0);
    for (int bg = 0; bg < 8; ++bg) {
        PrintAt(4 + bg, 2, Format("bg %d", bg), 7, 0);
        // Each sample is four cells wide, which is why the columns step by 4.
        for (int fg = 0; fg < 16; ++fg) PrintAt(4 + bg, 8 + fg * 4, " Ab ", fg, bg);
    }
    PrintAt(13, 2, "blink", 7, 0);
    PrintAt(14, 2, "blink", 7, 0);
    for (int fg = 0; fg < 16; ++fg) {
        // Foregrounds 16 to 31 are the blinking forms of 0 to 15.
        PrintAt(13, 8 + fg * 4, " Ab ", 16 + fg, 0);
        PrintAt(14, 8 + fg * 4, " Ab ", 16 + fg, 7);
    }
    const char* names[16] = {"black",     "blue",          "green",  "cyan",        "red",         "magenta",
                             "brown",     "white",         "grey",   "light blue",  "light green", "light cyan",
                             "light red", "light magenta", "yellow", "bright white"};
    // Four names to a row, 20 columns each: colour 6 lands on row 17, column 41. Black is put on
    // background 7, or it could not be seen.
    for (int colour = 0; colour < 16; ++colour) {
        PrintAt(16 + colour / 4, 1 + (colour % 4) * 20, Format("%2d \xDB\xDB %s", colour, names[colour]), colour,
                colour == 0 ? 7 : 0);
    }
    PrintAt(21, 3, "Brown is #AA5500 (not dark yellow):", 7, 0);
    PrintAt(21, 40, "\xDB\xDB\xDB\xDB", 6, 0);
    PrintAt(22, 3, "Blinking cells turn to their background colour about twice a second.", 7, 0);
    return StepFor(WaitForKey());
}

CheckStep ShowKeyEcho() {
    StartPage(4, "keys as the program receives them", "Press keys to see them    Esc twice: next page");
    PrintAt(3, 2, "code    scan  shift          char  key", 14, 0);
    SetColour(7, 0);
    // Keeps the scrolling key lines between the heading on row 3 and the hint on row 25.
    SetTextWindow(4, 24);
    SetCursor(CursorVisibility::Visible, 7, 0);
    bool escBefore = false;
    for (;;) {
        SleepSeconds(0);
        // The queue must hold a key before its front is looked at.
        if (!KeyWaiting()) continue;
        // The raw event behind the key code, for its scan code and shift state.
        const KeyEvent event = Con().traps.waitingKeys.front();
        // ReadKey takes the key off the queue, so the event had to be copied before this call.
        const std::string code = ReadKey();
        std::string bytes = Format("%02X", static_cast<uint8_t>(code[0]));
        if (code.size() > 1) bytes += Format(" %02X", static_cast<uint8_t>(code[1]));
        bytes.resize(8, ' ');
        // Codes below 32 show as a space, so that Enter, for one, cannot move the cursor and break
        // the line; their number is still printed.
        std::string shown = event.character >= 32 ? std::string(1, static_cast<char>(event.character)) : " ";
        std::string shift = Format("%02X", event.shift) + ShiftNames(event.shift);
        shift.resize(15, ' ');
        PrintLine(Format(" %s%3d   %s%3d %s  %s%s", bytes.c_str(), event.scanCode, shift.c_str(), event.character,
                         shown.c_str(), KeyEventName(event).c_str(),
                         (event.flags & kKeyExtended) != 0 ? " (extended)" : ""));
        const bool esc = code == kEsc;
        // Two Esc in a row end the page, and any other key between them starts the count again.
        // Both are echoed, as printing comes first.
        if (esc && escBefore) break;
        escBefore = esc;
    }
    ResetTextWindow();
    // Esc is used up by this page, so it cannot also mean leaving.
    return CheckStep::Next;
}

CheckStep ShowFortyColumns() {
    SetScreenMode(ScreenMode::Text);
    SetTextWidth(40);
    SetColour(7, 0);
    ClearScreen();
    PrintAt(1, 1, " Console check 3/6: 40 columns          ", 15, 1);
    PrintAt(4, 5, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB", 14, 1);
    PrintAt(5, 5, "\xBA Each cell is \xBA", 14, 1);
    PrintAt(6, 5, "\xBA two columns. \xBA", 14, 1);
    PrintAt(7, 5, "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC", 14, 1);
    PrintAt(9, 5, "\xDB\xDB\xDF\xDF\xDC\xDC\xB0\xB1\xB2 \xDD\xDE \xC4\xC4\xC2\xC4\xC4", 6, 0);
    PrintAt(11, 5, "Block cursor after the arrow \x1A", 7, 0);
    PrintAt(25, 1, " Any key: next page    Esc: leave      ", 0, 7);
    // The text starts in column 5 and its arrow is the 30th character, in column 34, so the cursor
    // goes to 35. This comes last because printing moves the cursor.
    Locate(11, 35);
    SetCursor(CursorVisibility::Visible, 0, 7);
    return StepFor(WaitForKey());
}

CheckStep ShowToneTest() {
    StartPage(5, "tones");
    PrintAt(4, 4, "T   a scale with Tone (middle C up to the next C)", 7, 0);
    PrintAt(5, 4, "M   a tune with PlayTune", 7, 0);
    PrintAt(6, 4, "B   Beep", 7, 0);
    PrintAt(7, 4, "P   32 one-tick silent tones: pacing (32 ticks = 1.758 s)", 7, 0);
    PrintAt(9, 4, "Other keys: next page    Esc: leave", 7, 0);
    for (;;) {
        const std::string key = WaitForKey();
        // Clearing bit 0x20 makes small letters capital, 't' 0x74 to 'T' 0x54, and leaves Esc as
        // it is. Keys with two-byte codes become 0 and match no letter.
        const char k = key.size() == 1 ? static_cast<char>(key[0] & ~0x20) : 0;
        std::string result;
        if (k == 'T') {
            for (double frequency : {262.0, 294.0, 330.0, 349.0, 392.0, 440.0, 494.0, 523.0}) Tone(frequency, 4);
            result = "Scale queued: eight notes of 4 ticks.";
        } else if (k == 'M') {
            PlayTune("T140 O4 L8 C E G > C4 < G E C4 P8 MS G G A A ML G2");
            result = "Tune played.";
        } else if (k == 'B') {
            Beep();
            result = "Beep.";
        } else if (k == 'P') {
            Tone(kSilentFrequency, 1);
            // The clock is read after one silent tone, which is not among the 32 measured. At
            // about 18.2 ticks a second, 32 ticks take 1.758 s.
            const double start = SecondsSinceMidnight();
            for (int i = 0; i < 32; ++i) Tone(kSilentFrequency, 1);
            result = Format("32 silent ticks took %.3f s (1.758 expected).", SecondsSinceMidnight() - start);
        } else {
            return StepFor(key);
        }
        // Padding wipes out the rest of a longer earlier result.
        result.resize(70, ' ');
        PrintAt(12, 4, result, 14, 0);
    }
}

CheckStep ShowGraphicsTest() {
    SetScreenMode(ScreenMode::Graphics);
    SetColour(15, 0);
    DrawLine(Point{0, 0}, Point{639, 349}, Coordinates::Absolute, 15, LineKind::Box);
    for (int colour = 0; colour < 16; ++colour) {
        // Boxes are 30 wide with gaps of 7; the last runs from 579 to 609, inside the frame.
        const double x = 24 + colour * 37;
        DrawLine(Point{x, 40}, Point{x + 30, 100}, Coordinates::Absolute, colour, LineKind::FilledBox);
        // The outline keeps the black box visible.
        DrawLine(Point{x, 40}, Point{x + 30, 100}, Coordinates::Absolute, 7, LineKind::Box);
    }
    for (int i = 0; i <= 12; ++i) {
        DrawLine(Point{190, 320}, Point{20 + i * 30.0, 130}, Coordinates::Absolute, 1 + i % 15, LineKind::Line);
    }
    SetViewport(420, 140, 620, 310, 1, 14);
    // Maps one full sine period onto the viewport; 1.2 leaves a margin beyond the curve's peaks of
    // 1.
    SetWorldWindow(0, -1.2, 2 * std::numbers::pi, 1.2);
    DrawLine(Point{0, 0}, Point{2 * std::numbers::pi, 0}, Coordinates::Absolute, 7, LineKind::Line);
    // Sets the point the curve starts from. Each later line has no start of its own and goes on
    // from the last point, which would otherwise be the right end of the axis.
    DrawLine(Point{0, 0}, Point{0, 0}, Coordinates::Absolute, 14, LineKind::Line);
    for (int i = 1; i <= 64; ++i) {
        const double x = 2 * std::numbers::pi * i / 64;
        DrawLine(std::nullopt, Point{x, -std::sin(x)}, Coordinates::Absolute, 14, LineKind::Line);
    }
    Locate(2, 3);
    PrintText("Console check 6/6: graphics 640 x 350 - boxes, lines and text");
    Locate(24, 3);
    PrintText("Any key: first page    Esc: leave");
    const CheckStep step = StepFor(WaitForKey());
    // Back to text only after the key, so the drawing stays up until then.
    SetScreenMode(ScreenMode::Text);
    return step;
}

}  // namespace tarvelin
