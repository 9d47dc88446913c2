// SPDX-License-Identifier: GPL-3.0-or-later
// Help: three prepared pages shown by the screen utility on page 1, turned
// with Down (the next) and Up (the one before) until q.
#include <iterator>
#include <string>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/screen_kit.h"
#include "users/users.h"

namespace tarvelin {
namespace {

constexpr int kHelpPage = 1;
constexpr int kQuitCode = 'q';

// Up, Down or q/Q; every other key is passed over, with a pause while the sound is on.
int ReadPagerKey(const SessionState& session) {
    for (;;) {
        const std::string key = WaitForKey();
        int code = SharedKeyCode(key);
        // Typed capitals are lowered, so H and P do not pass for the arrows.
        if (key.size() == 1 && code >= 'A' && code <= 'Z') code += 'a' - 'A';
        if (code == kUpCode || code == kDownCode || code == kQuitCode) return code;
        if (!session.soundOff) Tone(kSilentFrequency, 5);
    }
}

}  // namespace

void ShowHelp(const SessionState& session) {
    SetScreenMode(ScreenMode::Text, kHelpPage, kHelpPage);
    SetColour(kKeep, Blue);
    ClearScreen();
    const char* const pages[] = {"FLA HELP1.COM", "FLA HELP2.COM", "FLA HELP3.COM"};
    constexpr int kPages = static_cast<int>(std::size(pages));
    int page = 0;
    for (;;) {
        ShowPreparedScreen(pages[page]);
        DrawPagerBar();
        const int key = ReadPagerKey(session);
        if (key == kQuitCode) return;
        page = (page + (key == kDownCode ? 1 : kPages - 1)) % kPages;
    }
}

}  // namespace tarvelin
