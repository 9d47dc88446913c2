// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of fla.exe: a screen name or "sho PATTERN".
#include "utilities/fla/screen_utility.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "console/console.h"
#include "console/paths.h"
#include "console/text.h"
#include "utilities/fla/ansi_screen.h"
#include "utilities/fla/history_listing.h"
#include "utilities/fla/screen_display.h"

namespace tarvelin {
namespace {

struct ScreenHold {
    const char* name;
    double seconds;
};
// Screens that would otherwise flash past: the caller clears or covers them at
// once. A key ends the wait sooner.
constexpr ScreenHold kHolds[] = {{"L", 4}, {"L.COM", 2}, {"r.com", 30}};

std::optional<std::string> ScreenFileBytes(const std::string& name) {
    if (!IsPlainFileName(name)) return std::nullopt;
    std::string path = ResolvePath(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One line at the start of the cursor's row, readable on whatever background is there.
void SayOnCursorRow(const std::string& text) {
    int row = CursorRow();
    int background = (CellAttribute(row, 1) >> 4) & 7;
    Locate(row, 1);
    SetColour(background == White ? Black : BrightWhite, background);
    PrintText(text.substr(0, 80));
}

void ShowScreenFile(const std::string& name) {
    std::optional<std::string> bytes = ScreenFileBytes(name);
    if (!bytes) {
        SayOnCursorRow("fla: no screen file named " + name);
        return;
    }
    ShowAnsiScreen(ParseAnsiScreen(*bytes));
    if (double hold = HoldSeconds(name); hold > 0) {
        // No cursor blinking over the picture; the callers of these screens show it.
        SetCursor(CursorVisibility::Hidden);
        SleepSeconds(hold);
        ReadKeyPress();  // the key that ended the wait is fla's
        SetCursor(CursorVisibility::Visible);
    }
}

}  // namespace

double HoldSeconds(const std::string& screenName) {
    for (const ScreenHold& hold : kHolds) {
        if (EqualNoCase(screenName, hold.name)) return hold.seconds;
    }
    return 0;
}

int RunScreenUtility(const std::vector<std::string>& words) {
    std::vector<std::string> trimmed;
    for (const std::string& word : words) {
        if (std::string t = Trimmed(word); !t.empty()) trimmed.push_back(t);
    }
    if (trimmed.empty()) {
        SayOnCursorRow("fla: name a screen file, or sho PATTERN for the history files");
    } else if (EqualNoCase(trimmed[0], "sho")) {
        if (ShowHistoryListing(trimmed.size() > 1 ? trimmed[1] : "*.pts")) return kListingEndedByTheUser;
    } else {
        ShowScreenFile(trimmed[0]);
    }
    return 0;
}

}  // namespace tarvelin
