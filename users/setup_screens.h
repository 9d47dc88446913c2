// SPDX-License-Identifier: GPL-3.0-or-later
// The screens and keys of the drill set-up, shared by its files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "mainflow/session_state.h"

namespace tarvelin {

// Character 16, " Setting Up A New Drill For ", the name, a blank, character 17.
std::string SetupBanner(const std::string& userName);

// Every failing step of the set-up is passed over.
void PassOverFailures();

// Waits for one key of a set-up screen, the cursor on the key bar.
KeyPress AwaitSetupKey();
// Handles the set-up's function keys in `key`; Up, Down or Enter is returned
// for a key that reads as one of them, nothing for any other key.
std::optional<KeyPress> TakeSetupKey(SessionState& session, KeyPress key, const std::function<void()>& endSession);

// The new-user screen: fills userName and historyFileName.
void EnterNewUserName(SessionState& session, const std::function<void()>& endSession);

// A one-line field; a negative colour keeps the colours in force. A field that
// does not fit its row beeps and returns the text unchanged.
struct TextFieldPlace {
    int maxLength;
    int row;
    int column;
    int foreground;
    int background;
};
void EditTextField(SessionState& session, std::string& text, const std::string& prompt, const TextFieldPlace& place,
                   const std::function<void()>& endSession);

void DrawSetupKeyBar(const std::string& userName);
void DrawScrollHint(const std::string& userName);

// The user's extended time, read from its file beside the history file.
void LoadExtendedTime(SessionState& session);
// F2: standard, 1.5 x, 2 x and back, kept for the user at once.
void StepExtendedTime(SessionState& session);
// Speech, the user's: read from the options file; F9 steps none, each word
// spoken, each question read aloud, and back, kept at once; the set-up's line
// on row 15 while it is on.
void LoadSpeechSettings(SessionState& session);
// The screen drawn for a screen reader, the user's too: on from the options
// file (it adds to TARVELIN_SCREEN_READER and --screen-reader, never takes
// them back); F8 on the set-up turns it on or off at once, kept.
void LoadScreenReaderSetting(const SessionState& session);
void ToggleScreenReaderSetting(const SessionState& session);
void StepSpeechSetting(SessionState& session);
void ShowSpeechLine(const SessionState& session);
// The set-up's lines for what is not as usual: an extended time, a review
// drill to come, words due today. Nothing is drawn for the standard time, an
// ordinary drill and no word due.
void ShowSetupAdditions(const SessionState& session);
// On `row` (17 or 18; 0: no room), when any word is due today.
void ShowDueWordsLine(const SessionState& session, int row);

// The user's options file: one "name value" line a setting. Nothing for a
// setting it does not hold; an empty value takes the setting's line away.
std::optional<std::string> ReadUserOption(const SessionState& session, std::string_view name);
void KeepUserOption(const SessionState& session, std::string_view name, std::string_view value);

// The user's word list, read from the options file and loaded (a list that
// cannot be used is told, and the standard bank is used).
void LoadWordListChoice(SessionState& session);
// F6: the standard bank, then each list of the lists folder in turn; a list
// with faults or that cannot be used is told on its own screen.
void StepWordList(SessionState& session);
// The set-up's line for a list in use, and the pattern back in its place.
std::string WordListLine(const SessionState& session);
void ClearWordListLine();

void SelectReadingSpeed(SessionState& session, const std::function<void()>& endSession);
void SelectWordCount(SessionState& session, const std::function<void()>& endSession);
void SelectChoiceCount(SessionState& session, const std::function<void()>& endSession);

}  // namespace tarvelin
