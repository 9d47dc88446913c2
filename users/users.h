// SPDX-License-Identifier: GPL-3.0-or-later
// Users and drill set-up: the start-up introduction, the user directory, new
// users and the drill parameters, the reading-speed measurement, help and
// documentation.
#pragma once

#include <functional>
#include <string>

#include "mainflow/session_state.h"

namespace tarvelin {

// ---- start-up -----------------------------------------------------------------

// The lattice backdrop, drawn on page 1 while page 0 stays visible.
void DrawTitleBackdrop();
// The animated introduction on page 0; returns after Enter.
void ShowIntroduction(const std::string& titleLine, const std::string& noticeLine);

// ---- the user directory, the set-up and the reading speed ------------------------

// Sets session.historyFileName (empty for a new user) and `chosenUserName`. A
// listing that cannot be made is told and tried again; F7 there calls `endSession`.
void ShowUserDirectory(SessionState& session, std::string& chosenUserName, const std::function<void()>& endSession);
// Sets session.settings, or session.nextStep to StartOver. F7 calls `endSession`.
void SetUpDrill(SessionState& session, const std::function<void()>& endSession);
// May replace session.settings.readingSpeedWpm.
void MeasureReadingSpeed(SessionState& session);

// Runs `step` in the program folder (the folder above scores), then returns to
// scores; for a step that starts a program, only when it did not start.
void InProgramFolder(const std::function<void()>& step);

// ---- help and documentation ------------------------------------------------------

// Both leave page 1 active and visible; the caller restores its own screen.
void ShowHelp(const SessionState& session);
void ShowDocumentation();

}  // namespace tarvelin
