// SPDX-License-Identifier: GPL-3.0-or-later
// The reading-speed measurement: a message unfolds from the middle of the
// screen, the user reads it and presses Enter, and the seconds it took give a
// speed in words per minute that the user may take for the drill.
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "users/users.h"

namespace tarvelin {
namespace {

// The reading measurement's colours.
constexpr ColourPair kUnfolding{Grey, White};  // the message unfolding
constexpr ColourPair kNotice{Yellow, Red};     // the skip notice
constexpr ColourPair kScreen{LightBlue, Blue};
constexpr ColourPair kReadingField{BrightWhite, Black};
constexpr ColourPair kSpeedLine{Yellow, Blue};  // the speed read, and the prompts around it
constexpr ColourPair kUseSpeed{Red, White};     // "Hit the Letter <U> ..."

// Measures how fast the user reads a fixed message and offers the result as the drill's reading
// speed. MeasureReadingSpeed repeats three steps: unfold the message, time it until a key, offer
// the speed. Pressing R at the offer starts another round, while U stores the speed in the session
// settings. A key other than Enter, or a time outside the limits, skips the offer and goes
// straight to the closing screen.
constexpr int kFirstMessageRow = 4;
// Both limits are themselves accepted. They also keep the division in OfferSpeed away from zero
// and its result between 13 and 584, which fits the int16_t setting.
constexpr int kShortestSeconds = 15;
constexpr int kLongestSeconds = 660;

const std::string kBlankLine(64, ' ');
// Rows 4 to 21, 64 characters each.
const std::array<std::string, 18> kMessage = {
    kBlankLine,
    " Hit  <Enter>, after this message, to measure  your approximate ",
    " reading speed.  Later on, to use it in this drill,  press <u>. ",
    kBlankLine,
    " The data base  from which this  unique drill  will be prepared ",
    " contains the right words to know.   It includes essential root ",
    " words  from the Latin and  Greek  plus many important prefixes ",
    " and suffixes.   Students preparing for the SAT will find this  ",
    " an invaluable study aid.   It also hones speed-reading skills. ",
    kBlankLine,
    " This will not be a  canned  drill.   The  composition  of this ",
    " drill will never be repeated.   Sometimes, if a  Test-Word  is ",
    " used again,  it will often show  other correct definitions for ",
    " the same word.  This acquaints users  with the vague secondary ",
    " meanings as well as  the common usage of the word.  Generally, ",
    " expect these drills to display  the definitions most likely to ",
    " be employed  in the verbal section of a Student Aptitude Test. ",
    kBlankLine,
};

// Each row grows from its middle, two characters a step, one tick a step.
void UnfoldMessage() {
    SetCursor(CursorVisibility::Visible, 7, 0);
    SetColour(kUnfolding);
    for (size_t k = 1; k <= 32; ++k) {
        for (size_t i = 0; i < kMessage.size(); ++i) {
            PrintCentred(kFirstMessageRow + static_cast<int>(i), kMessage[i].substr(32 - k, 2 * k));
        }
        Tone(kSilentFrequency, 1);
    }
    SetColour(Red);
    Locate(14, 9);
    PrintLine(" This will not be a  canned  drill.");
    Locate(6, 49);
    PrintLine("this drill");
    SetColour(kNotice);
    PrintCentred(23, std::string(1, kRightPointer) +
                         " Hit <Enter> Within 15 Seconds And Skip The Reading Measurement " + kLeftPointer);
    SetColour(kScreen);
    FlushKeys();
}

std::string RightAligned(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

struct Timing {
    int elapsed = 0;
    std::optional<KeyPress> key;
};

// The running seconds on row 3 until a key. Between two changes of the shown
// second the program sleeps, woken early by a key, so waiting costs nothing.
Timing TimeTheReading() {
    const double start = SecondsSinceMidnight();
    SetColour(kReadingField);
    if (ScreenReaderMode()) FocusOnText("Enter");
    Timing timing;
    for (;;) {
        const double seconds = SecondsSinceMidnight() - start;
        timing.elapsed = static_cast<int>(std::nearbyint(seconds));
        timing.key = ReadKeyPress();
        if (timing.elapsed == kShortestSeconds) {
            SetColour(kKeep, Blue);
            PrintCentred(23, std::string(68, ' '));
            SetColour(kKeep, Black);
            if (ScreenReaderMode()) FocusOnText("Enter");
        }
        PrintCentred(3, " MEASURE READING SPEED " + RightAligned(NumberText(timing.elapsed), 4) + " Seconds ");
        if (timing.key) break;
        SleepSeconds(std::max(0.01, timing.elapsed + 0.5 - seconds));
    }
    SetColour(kScreen);
    return timing;
}

void PlayClosingTones() {
    Tone(2320, 0.3);
    Tone(1880, 0.15);
    Tone(1440, 0.075);
}

enum class Offer { Done, MeasureAgain };

Offer OfferSpeed(SessionState& session, int elapsed) {
    Tone(800, 9.1);
    const int speed = static_cast<int>(std::nearbyint(876000.0 / (elapsed * 100.0)));
    SetColour(kSpeedLine);
    PrintCentred(21, " " + session.userName + " read this Message at" + NumberText(speed) + " Words Per Minute.  ");
    SetColour(kUseSpeed);
    PrintCentred(22, "   Hit the Letter <U> to [Use] this Speed in your Drills.  ");
    PrintCentred(23, "   Hit the Letter <R> to [Re-Measure] Your Reading Speed.  ");
    SetColour(kSpeedLine);
    PrintCentred(24, "     Press <Any Other Key> To Continue . . .     ");
    SetColour(kScreen);
    if (ScreenReaderMode()) FocusOnText("<U>");
    const KeyPress key = WaitForKey();
    if (key.IsLetter('r')) {
        ShowPreparedScreen("fla r.com");
        DrawBlockFrame();
        return Offer::MeasureAgain;
    }
    if (key.IsLetter('u')) session.settings.readingSpeedWpm = static_cast<int16_t>(speed);
    PlayClosingTones();
    return Offer::Done;
}

void CloseMeasurement() {
    ResetTextWindow();
    for (int row = 4; row <= 22; ++row) {
        Locate(row, 9);
        PrintLine(std::string(64, kFullBlock));
    }
    SetColour(kSpeedLine);
    PrintCentred(3, std::string(36, ' '));
    PrintCentred(23, std::string(70, ' '));
    PrintCentred(24, "             Press <Enter> To Continue . . . . . .          ");
    SetColour(LightBlue);
}

// No drill set up: the whole system starts again from the launcher.
void RestartFromLauncher() {
    InProgramFolder([] { RunProgram("qvq.exe"); });
}

}  // namespace

void MeasureReadingSpeed(SessionState& session) {
    OnError([](int) { return ResumeNext(); });
    if (session.settings.words < 1) RestartFromLauncher();
    for (;;) {
        UnfoldMessage();
        const Timing timing = TimeTheReading();
        if (timing.elapsed < kShortestSeconds || timing.elapsed > kLongestSeconds || timing.key != Keys::Enter) break;
        if (OfferSpeed(session, timing.elapsed) == Offer::Done) break;
    }
    CloseMeasurement();
    OnError(nullptr);
}

}  // namespace tarvelin
