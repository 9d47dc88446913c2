// SPDX-License-Identifier: GPL-3.0-or-later
// Help: three prepared pages shown by the screen utility on page 1, turned
// with Down (the next) and Up (the one before) until q.
#include <iterator>
#include <string>

#include "console/console.h"
#include "console/key_press.h"
#include "console/screen_kit.h"
#include "users/users.h"

namespace tarvelin {
namespace {

constexpr int kHelpPage = 1;

enum class PagerKey { Up, Down, Quit };

// Up, Down or q/Q; every other key is passed over, with a pause while the sound
// is on. Typed capitals count as small letters, so H and P do not pass for the
// arrows; the extended key of q's code (Alt+F10) quits too.
PagerKey ReadPagerKey(const SessionState& session) {
    for (;;) {
        const KeyPress key = WaitForKey();
        if (key == Keys::Up) return PagerKey::Up;
        if (key == Keys::Down) return PagerKey::Down;
        if (key.IsLetter('q') || SharedKeyCode(key) == 'q') return PagerKey::Quit;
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
        const PagerKey key = ReadPagerKey(session);
        if (key == PagerKey::Quit) return;
        page = (page + (key == PagerKey::Down ? 1 : kPages - 1)) % kPages;
    }
}

}  // namespace tarvelin
