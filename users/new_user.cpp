// SPDX-License-Identifier: GPL-3.0-or-later
// The new-user screen and its one-line text field.
#include <string>

#include "console/console.h"
#include "console/key_press.h"
#include "console/screen_kit.h"
#include "console/text.h"
#include "results/results.h"
#include "users/setup_screens.h"
#include "users/users.h"

namespace tarvelin {
namespace {

// The new user's colours.
constexpr ColourPair kNameField{BrightWhite, Black};  // the name as typed, and the erase hint
constexpr ColourPair kNameError{LightRed, Black};     // a name refused, or none entered
constexpr ColourPair kScreenText{White, Blue};
constexpr ColourPair kNameBand{Magenta, Magenta};

// EnterNewUserName starts the name in column 49, so 25 characters end well inside the screen.
// EditTextField would accept at most 31 there (49 + 31 = 80); a larger value makes it beep and
// return without reading a key.
constexpr int kMaxUserNameLength = 25;

// ASCII only. EditTextField ignores any other character, so punctuation and accented letters never
// get into a typed name.
bool IsNameCharacter(int code) {
    return code == ' ' || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

// A name that ends in PTS, in any case, loses those three letters.
void DropTrailingPts(std::string& name) {
    // One ending is dropped, not several: "ANNPTS" becomes "ANN" and "PTSPTS" becomes "PTS". A
    // name of just "PTS" becomes empty.
    if (name.size() < 3) return;
    if (UpperCase(std::string_view(name).substr(name.size() - 3)) == "PTS") name.erase(name.size() - 3);
}

// An empty name is not "blanks only". EnterNewUserName relies on this: blanks are typed again,
// while an empty name goes on to become NO_NAME.
bool IsBlanksOnly(const std::string& name) { return !name.empty() && name.find_first_not_of(' ') == std::string::npos; }

// The colours in force before the field took its own. While kept is false, Enter leaves the
// colours alone.
struct RememberedColours {
    bool kept = false;
    ColourPair colours{};
};

// What EditTextField does after an extended key: Continue blanks the field and waits for more,
// Restart draws prompt and field anew, Return leaves with the text empty.
enum class FieldStep { Continue, Restart, Return };

// An extended key in the field; the entry is emptied by it in every case.
FieldStep HandleFieldFunctionKey(SessionState& session, KeyPress key, const std::function<void()>& endSession) {
    // The caller gets an empty text, the same as after Enter in an empty field.
    if (key == Keys::F1) {
        CloseAllFiles();
        ClearScreen();
        SetColour(kKeep, Blue);
        ResetTextWindow();
        return FieldStep::Return;
    }
    if (key == Keys::F3 || key == Keys::ShiftF3) {
        // Esc stays untrapped until this block is left, so it cannot fire while the help covers
        // the field. The flush below keeps keys pressed over the help out of the name.
        TrapScope escOff({{kEscKeySlot, TrapState::Off}});
        SaveScreen();
        if (key == Keys::F3) {
            ShowHelp(session);
        } else {
            ShowDocumentation();
        }
        RestoreScreen();
        FlushKeys();
        return FieldStep::Continue;
    }
    if (key == Keys::F5) {
        SaveScreen();
        ShowHistoryFileListing();
        CopyPage(kSparePage, kWorkingPage);
        FlushKeys();
        return FieldStep::Continue;
    }
    if (key == Keys::F7) {
        endSession();
        return FieldStep::Continue;
    }
    if (key == Keys::F10) {
        CloseAllFiles();
        return FieldStep::Continue;
    }
    return FieldStep::Restart;  // Del and every other extended key erase the entry
}

}  // namespace

// Edits text in place, starting from what it already holds, until Enter or F1. EnterNewUserName
// passes session.userName itself as text, so each keystroke changes the session at once.
void EditTextField(SessionState& session, std::string& text, const std::string& prompt, const TextFieldPlace& place,
                   const std::function<void()>& endSession) {
    SetColour(kNameField);
    PrintCentred(20, "  <BkSpc or Del=Erase>  ");
    for (;;) {  // the top of the field
        SetCursor(CursorVisibility::Visible, 0, 7);
        const int promptLength = static_cast<int>(prompt.size());
        // The prompt ends where the field begins, so both must fit in 80 columns. The new-user
        // prompt has 41 characters and its field starts at 49: it begins at column 8, and 49 + 25
        // = 74 fits. If they do not fit, text is left unchanged.
        if (place.column - promptLength < 0 || place.column + place.maxLength > 80) {
            Beep();
            return;
        }
        RememberedColours remembered;
        // The colours in force are learnt by printing a blank and reading that cell's attribute,
        // so this must come before SetColour below. A negative colour in place means the field
        // keeps the current ones.
        if (place.foreground >= 0 && place.background >= 0) {
            PrintAt(place.row, place.column, " ");
            remembered = {true, AttributeColours(CellAttribute(place.row, place.column))};
            SetColour(place.foreground, place.background);
        }
        // The comparison comes first because the sizes are unsigned: a text longer than the field
        // would otherwise wrap to a huge count. Three characters in a field of 25 get 22 blanks,
        // which wipe what stood there.
        const size_t blanks = text.size() < static_cast<size_t>(place.maxLength) ? place.maxLength - text.size() : 0;
        PrintAt(place.row, place.column - promptLength, prompt + text + std::string(blanks, ' '));
        Locate(place.row, place.column + static_cast<int>(text.size()));
        SetKeyTrap(kSoundKeySlot, TrapState::Off);  // so that S can be typed

        for (bool restart = false; !restart;) {
            const KeyPress key = WaitForKey();
            if (key.IsExtended()) {
                // The length is kept before the text goes, since that many cells are blanked after
                // a Continue. Clearing first also means that help, or endSession, runs with the
                // entry already empty.
                const size_t oldLength = text.size();
                text.clear();
                const FieldStep step = HandleFieldFunctionKey(session, key, endSession);
                if (step == FieldStep::Return) return;
                if (step == FieldStep::Restart) {
                    restart = true;
                    continue;
                }
                SetColour(kNameField);
                PrintAt(place.row, place.column, std::string(oldLength, ' '));
                Locate(place.row, place.column);
                continue;
            }
            if (key == Keys::Enter) {
                if (remembered.kept) SetColour(remembered.colours);
                SetCursor(CursorVisibility::Visible, 7, 0);
                return;
            }
            // The added blank wipes the removed character: "ABC" is redrawn as "AB " with the
            // cursor on the third cell. In an empty field Backspace falls through to the name
            // check and is ignored.
            if (key == Keys::Backspace && !text.empty()) {
                text.pop_back();
                PrintAt(place.row, place.column, text + " ");
                Locate(place.row, place.column + static_cast<int>(text.size()));
            } else if (IsNameCharacter(key.Code()) && text.size() < static_cast<size_t>(place.maxLength)) {
                text += static_cast<char>(key.Code());
                // The whole text is printed again, not just the new character, so that all of it
                // takes this colour.
                SetColour(kNameError);
                PrintAt(place.row, place.column, text);
                Locate(place.row, place.column + static_cast<int>(text.size()));
            }
        }
    }
}

// Leaves session.userName non-empty and session.historyFileName chosen. The field blocks until a
// name is accepted.
void EnterNewUserName(SessionState& session, const std::function<void()>& endSession) {
    session.userName.clear();
    SetCursor(CursorVisibility::Hidden);
    ResetTextWindow();
    SetColour(kScreenText);
    PrintCentred(13, "      Getting New User-name       ");
    SetColour(kNameBand);
    PrintCentred(17, std::string(60, ' '));
    PrintCentred(20, std::string(60, ' '));
    for (;;) {
        FlushKeys();
        EditTextField(session, session.userName,
                      " Type A New User-name And Press <Enter>: ", {kMaxUserNameLength, 18, 49, 15, 0}, endSession);
        // Must run before the blanks check: " PTS" shrinks to a single blank and is refused.
        DropTrailingPts(session.userName);
        if (!IsBlanksOnly(session.userName)) break;
        // Blanks alone would be a user no list can tell from another: typed again.
        SetColour(kNameError);
        PrintCentredLeft(18, "    A User-name Needs A Letter Or A Digit - Retype    ");
        FlushKeys();
        SleepSeconds(3);
        session.userName.clear();
    }
    SetColour(kScreenText);
    DrawSetupKeyBar(session.userName);
    SetColour(kScreenText);
    // The key bar above was drawn with the empty name; NO_NAME is set only now. The second flush
    // drops keys pressed during the five seconds, so they do not answer the next screen.
    if (session.userName.empty()) {
        session.userName = "NO_NAME";
        SetColour(kNameError);
        PrintCentredLeft(18, "      No User-name Was Entered - Please Continue      ");
        FlushKeys();
        SleepSeconds(5);
        FlushKeys();
        SetColour(kScreenText);
    }
    session.historyFileName = ChooseNewHistoryFileName();
}

}  // namespace tarvelin
