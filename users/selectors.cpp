// SPDX-License-Identifier: GPL-3.0-or-later
// The three scroll selectors of the set-up: one procedure, one table row each.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/key_press.h"
#include "console/screen_kit.h"
#include "users/setup_screens.h"

namespace tarvelin {
namespace {

// The selectors' colours.
constexpr ColourPair kWording{Blue, White};
constexpr ColourPair kLabel{LightRed, Black};
constexpr ColourPair kArrow{Green, Black};
constexpr ColourPair kValue{BrightWhite, Black};
constexpr ColourPair kChosenValue{Green, Blue};
constexpr ColourPair kOk{LightGreen, Black};
constexpr ColourPair kStepArrow{White, Black};
constexpr ColourPair kTailValue{Black, White};  // the value written after the step's tone

// The three templates of a rule must put their digits in the same cells. The label starts at 25
// with its first # of "###" 25 characters in, at column 50; the step template starts at 48 with
// two blanks, also 50.
constexpr int kArrowColumn = 54;
constexpr int kValueColumn = 48;
constexpr int kLabelColumn = 25;

// A piece of text written over wording on the screen, so lengths matter. "De" over the first two
// letters of "Increasing" leaves "Decreasing"; the increase side writes the whole word back.
struct Wording {
    int row;
    int column;
    const char* text;
};

// Everything in which the selectors differ; RunSelector holds the rest. The field pointer is
// applied to both the current and the last used settings. The step functions receive the value
// with the step already added or taken off, and report whether it went round the end.
struct SelectorRule {
    int16_t DrillSettings::*field;
    int row;
    int16_t defaultValue;
    const char* labelTemplate;
    char initialArrow;
    int step;
    int16_t (*stepDown)(int value, bool& wrapped);
    int16_t (*stepUp)(int value, bool& wrapped);
    char downWrapArrow;
    double downWrapPause;  // a silent tone after the Down wrap arrow, in ticks
    char upWrapArrow;
    const char* stepTemplate;
    int tailColumn;
    const char* tailTemplate;
    const char* finalTemplate;
    Wording decrease[2];
    Wording increase[2];
    bool waitsForEnterAtEnd;
};

// Down from 20 gives 0 and goes round to 500. A start off the grid of 20 keeps its offset: 137
// goes down to 17, then -3 becomes 500.
int16_t SpeedDown(int value, bool& wrapped) {
    wrapped = value < 1;
    return static_cast<int16_t>(wrapped ? 500 : value);
}
// 500 is still allowed; 520 goes round to 20, not to the 1 that SpeedDown would let pass.
int16_t SpeedUp(int value, bool& wrapped) {
    wrapped = value > 500;
    return static_cast<int16_t>(wrapped ? 20 : value);
}
// Zero words is never returned: Down from 5 gives 0, which becomes 1 and does not count as
// wrapped. Down from 1 gives -4 and goes round to 100.
int16_t WordsDown(int value, bool& wrapped) {
    wrapped = value < 0;
    if (wrapped) value = 100;
    return static_cast<int16_t>(value == 0 ? 1 : value);
}
// Up from 100 gives 105 and goes round to 1. Up from 1 gives 6, which RunSelector turns into 5
// after the tone.
int16_t WordsUp(int value, bool& wrapped) {
    wrapped = value > 100;
    return static_cast<int16_t>(wrapped ? 1 : value);
}
// Down from 3 gives 2, which already goes round to 10. The value 2 comes from ChoicesUp, when 10
// steps to 11.
int16_t ChoicesDown(int value, bool& wrapped) {
    wrapped = value < 3;
    return static_cast<int16_t>(wrapped ? 10 : value);
}
int16_t ChoicesUp(int value, bool& wrapped) {
    wrapped = value > 10;
    return static_cast<int16_t>(wrapped ? 2 : value);
}

const SelectorRule kReadingSpeedRule = {
    .field = &DrillSettings::readingSpeedWpm,
    .row = 9,
    .defaultValue = 100,
    .labelTemplate = " Set Reading Speed       ### ",
    .initialArrow = kUpArrow,
    .step = 20,
    .stepDown = SpeedDown,
    .stepUp = SpeedUp,
    .downWrapArrow = kUpArrow,
    .downWrapPause = 0,
    .upWrapArrow = kDownArrow,
    .stepTemplate = "  ### ",
    .tailColumn = 48,
    .tailTemplate = "  ### ",
    .finalTemplate = "  ###  ",
    .decrease = {{19, 28, "slower"}, {19, 49, "de"}},
    .increase = {{19, 28, "higher"}, {19, 49, "in"}},
    .waitsForEnterAtEnd = false,
};
const SelectorRule kWordCountRule = {
    .field = &DrillSettings::words,
    .row = 10,
    .defaultValue = 25,
    .labelTemplate = " Set Number of Words     ### ",
    .initialArrow = kUpArrow,
    .step = 5,
    .stepDown = WordsDown,
    .stepUp = WordsUp,
    .downWrapArrow = kDownArrow,
    .downWrapPause = 0.1,
    .upWrapArrow = kDownArrow,
    .stepTemplate = "  ### ",
    .tailColumn = 48,
    .tailTemplate = "  ### ",
    .finalTemplate = "  ###  ",
    .decrease = {{19, 25, "De"}, {20, 25, "lowers "}},
    .increase = {{19, 25, "Increasing"}, {20, 25, "raises "}},
    .waitsForEnterAtEnd = false,
};
// The number has two digits here, so its templates carry one more blank in front. The tail starts
// at 50 with one blank, which puts the digits at 51, as the step template does from 48.
const SelectorRule kChoiceCountRule = {
    .field = &DrillSettings::choices,
    .row = 11,
    .defaultValue = 10,
    .labelTemplate = " Set Number of Choices    ## ",
    .initialArrow = kDownArrow,
    .step = 1,
    .stepDown = ChoicesDown,
    .stepUp = ChoicesUp,
    .downWrapArrow = kUpArrow,
    .downWrapPause = 0,
    .upWrapArrow = kDownArrow,
    .stepTemplate = "   ## ",
    .tailColumn = 50,
    .tailTemplate = " ## ",
    .finalTemplate = "   ##  ",
    .decrease = {{19, 25, "De"}, {20, 29, "lowers "}},
    .increase = {{19, 25, "Increasing"}, {20, 29, "raises "}},
    .waitsForEnterAtEnd = true,
};

// A reader's cursor on the value's first digit.
void FocusOnValue(const SelectorRule& rule, int value) {
    // The number is taken to be right-aligned in the # places. For 25 in "  ### " there are 3
    // places and 2 digits, so the focus is 48 + 2 + 1 = column 51; for 500 it is column 50. The
    // max keeps a number wider than its places from moving the focus left.
    if (!ScreenReaderMode()) return;
    const std::string_view pattern = rule.stepTemplate;
    const auto places = static_cast<int>(pattern.find_last_of('#') - pattern.find('#') + 1);
    const auto digits = static_cast<int>(std::to_string(value).size());
    SetFocus(rule.row, kValueColumn + static_cast<int>(pattern.find('#')) + std::max(0, places - digits));
}

// The pattern's blanks are printed too, so a shorter number wipes a longer one before it.
void PrintValue(int row, int column, const char* pattern, int value) {
    Locate(row, column);
    PrintWithTemplate(pattern, {Number(value)});
}

void WriteWording(const Wording (&wording)[2]) {
    SetColour(kWording);
    for (const Wording& w : wording) PrintAt(w.row, w.column, w.text);
}

// Runs one selector until Enter, or until a set-up key asks to start over or redraw. Both settings
// are held by reference: each step changes the session's value at once, while the last used value
// is written only on leaving.
void RunSelector(const SelectorRule& rule, SessionState& session, const std::function<void()>& endSession) {
    int16_t& value = session.settings.*rule.field;
    int16_t& lastUsed = session.lastUsedSettings.*rule.field;
    // Zero stands for "nothing used yet" and brings in the rule's default.
    value = lastUsed != 0 ? lastUsed : rule.defaultValue;
    FlushKeys();
    SetColour(kLabel);
    PrintValue(rule.row, kLabelColumn, rule.labelTemplate, value);
    SetColour(kArrow);
    PrintAt(rule.row, kArrowColumn, std::string(1, rule.initialArrow));
    SetColour(kValue);

    // A step's drawing (the banner, the value and its arrows, the cursor back
    // on the key bar) is one frame: the next key's wait shows it.
    std::optional<ScreenChangesTogether> step;
    for (;;) {
        // Checked at the top, so a request made by the previous key is seen before another is
        // awaited. Storing the value lets a redrawn set-up resume from it and not from the
        // default.
        if (session.nextStep == NextStep::StartOver || session.setupRedrawPending) {
            lastUsed = value;
            return;
        }
        FlushKeys();
        FocusOnValue(rule, value);
        const KeyPress pressed = AwaitSetupKey();
        // The previous step's frame is closed only after the next key has come. The new one must
        // open before TakeSetupKey, which already draws the banner. SharedKeyCode is used so that
        // typed characters acting as arrows get a frame too.
        step.reset();
        const int code = SharedKeyCode(pressed);
        if (code == Keys::Down.Code() || code == Keys::Up.Code()) step.emplace();
        // Empty for keys that were dealt with inside or mean nothing here; an empty result equals
        // none of the keys compared below.
        const std::optional<KeyPress> key = TakeSetupKey(session, pressed, endSession);
        if (key == Keys::Enter) {
            SetColour(kChosenValue);
            // The final template is seven wide and covers columns 48 to 54, so it also wipes the
            // arrow.
            PrintValue(rule.row, kValueColumn, rule.finalTemplate, value);
            SetColour(kOk);
            PrintAt(rule.row, kLabelColumn, " OK ");
            SetColour(kLabel);
            // Stored before the wait below, which can return early.
            lastUsed = value;
            if (rule.waitsForEnterAtEnd) {
                SetColour(LightBlue);
                PrintAt(25, 1, std::string(80, kFullBlock));
                // The set-up's keys work on here too, where its extended-time line still shows.
                FlushKeys();
                for (;;) {
                    FocusOnEnterKey();
                    if (TakeSetupKey(session, WaitForKey(), endSession) == Keys::Enter) break;
                    if (session.nextStep == NextStep::StartOver || session.setupRedrawPending) return;
                }
            }
            return;
        }
        if (key == Keys::Down || key == Keys::Up) {
            const bool down = key == Keys::Down;
            WriteWording(down ? rule.decrease : rule.increase);
            bool wrapped = false;
            // The sum is made as int and brought into range by the step function before it is
            // narrowed to int16_t.
            value = down ? rule.stepDown(value - rule.step, wrapped) : rule.stepUp(value + rule.step, wrapped);
            if (wrapped) {
                SetColour(Red);
                PrintAt(rule.row, kArrowColumn, std::string(1, down ? rule.downWrapArrow : rule.upWrapArrow));
                if (down && rule.downWrapPause > 0) Tone(kSilentFrequency, rule.downWrapPause);
            }
            SetColour(wrapped ? Red : Black, White);
            PrintValue(rule.row, kValueColumn, rule.stepTemplate, value);
            SetColour(kStepArrow);
            PrintAt(rule.row, kArrowColumn, std::string(1, down ? kDownArrow : kUpArrow));
        }
        // Keys that are neither arrow nor Enter come through here as well: the value is written
        // again unchanged, and a request to leave takes effect only at the top of the loop.
        SetColour(kTailValue);
        Tone(32766, 3);
        // Up from 1 word shows 6 for the length of the tone, then settles on 5.
        if (rule.field == &DrillSettings::words && value == 6) value = 5;
        PrintValue(rule.row, rule.tailColumn, rule.tailTemplate, value);
        SetColour(kKeep, Black);
        PrintAt(rule.row, kArrowColumn, " ");
    }
}

}  // namespace

void SelectReadingSpeed(SessionState& session, const std::function<void()>& endSession) {
    RunSelector(kReadingSpeedRule, session, endSession);
}

void SelectWordCount(SessionState& session, const std::function<void()>& endSession) {
    RunSelector(kWordCountRule, session, endSession);
}

// Unlike the other two, this needs a second Enter after the choice is confirmed.
void SelectChoiceCount(SessionState& session, const std::function<void()>& endSession) {
    RunSelector(kChoiceCountRule, session, endSession);
}

}  // namespace tarvelin
