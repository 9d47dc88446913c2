// SPDX-License-Identifier: GPL-3.0-or-later
// The screens and keys of the drill set-up, shared by its files.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "mainflow/session_state.h"

namespace tarvelin {

// Character 16, " Setting Up A New Drill For ", the name, a blank, character 17.
std::string SetupBanner(const std::string& userName);

// Every failing step of the set-up is passed over.
void PassOverFailures();

// One key of a set-up screen with its function keys handled; Up, Down or Enter
// is returned, nothing for any other key.
std::optional<int> ReadSetupKey(SessionState& session, const std::function<void()>& endSession);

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
// The set-up's lines for what is not as usual: an extended time, a review
// drill to come. Nothing is drawn for the standard time and an ordinary drill.
void ShowSetupAdditions(const SessionState& session);

void SelectReadingSpeed(SessionState& session, const std::function<void()>& endSession);
void SelectWordCount(SessionState& session, const std::function<void()>& endSession);
void SelectChoiceCount(SessionState& session, const std::function<void()>& endSession);

}  // namespace tarvelin
