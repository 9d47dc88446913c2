// SPDX-License-Identifier: GPL-3.0-or-later
// The screen drawn for a screen reader or a braille display, as a user's own
// setting beside the command's --screen-reader: kept in the options file.
#include <optional>
#include <string>

#include "console/console.h"
#include "users/setup_screens.h"

namespace tarvelin {
namespace {

constexpr std::string_view kSetting = "screen reader";

}  // namespace

void LoadScreenReaderSetting(const SessionState& session) {
    if (ReadUserOption(session, kSetting) == std::optional<std::string>("on")) SetScreenReaderMode(true);
}

void ToggleScreenReaderSetting(const SessionState& session) {
    const bool on = !ScreenReaderMode();
    SetScreenReaderMode(on);
    KeepUserOption(session, kSetting, on ? "on" : "");
}

}  // namespace tarvelin
