// SPDX-License-Identifier: GPL-3.0-or-later
// Speech on the set-up: F9 steps from none to each test word spoken, to each
// question read aloud (an accommodation beside extended time), and back. The
// choice is the user's, kept in the options file; a line says so while on.
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "users/setup_screens.h"

namespace tarvelin {
namespace {

// The speech line's colours.
constexpr ColourPair kRule{LightBlue, Blue};
constexpr ColourPair kNotice{Yellow, Red};
constexpr ColourPair kScreenText{White, Blue};

constexpr int kSpeechRow = 15;
constexpr std::string_view kEachWordSetting = "speak each word";
constexpr std::string_view kReadAloudSetting = "read aloud";
constexpr std::string_view kEachWordLine = " Speech:  Each Test Word Is Spoken           ";
constexpr std::string_view kReadAloudLine = " Speech:  Each Question Is Read Aloud First  ";

bool IsOn(const SessionState& session, std::string_view setting) {
    const std::optional<std::string> value = ReadUserOption(session, setting);
    return value && *value == "on";
}

}  // namespace

void LoadSpeechSettings(SessionState& session) {
    session.readAloud = IsOn(session, kReadAloudSetting);
    session.speakEachWord = !session.readAloud && IsOn(session, kEachWordSetting);
}

void StepSpeechSetting(SessionState& session) {
    const bool wasOn = session.speakEachWord || session.readAloud;
    session.readAloud = session.speakEachWord;
    session.speakEachWord = !wasOn;
    KeepUserOption(session, kEachWordSetting, session.speakEachWord ? "on" : "");
    KeepUserOption(session, kReadAloudSetting, session.readAloud ? "on" : "");
    if (!session.speakEachWord && !session.readAloud) {
        // The line gives way to the backdrop's pattern again.
        SetColour(kRule);
        PrintCentred(kSpeechRow, std::string(kEachWordLine.size(), kLightHorizontal));
        SetColour(kScreenText);
    }
    ShowSpeechLine(session);
}

void ShowSpeechLine(const SessionState& session) {
    if (!session.speakEachWord && !session.readAloud) return;
    SetColour(kNotice);
    PrintCentred(kSpeechRow, std::string(session.readAloud ? kReadAloudLine : kEachWordLine));
    SetColour(kScreenText);
}

}  // namespace tarvelin
