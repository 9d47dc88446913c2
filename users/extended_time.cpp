// SPDX-License-Identifier: GPL-3.0-or-later
// Extended time: a user who needs longer gets 1.5 or 2 times the seconds
// allowed for every question, the points unchanged. The choice is stepped with
// F2 on the set-up and kept in a file of its own beside the history file.
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "results/user_files.h"
#include "users/setup_screens.h"

namespace tarvelin {
namespace {

// The extended time's colours.
constexpr ColourPair kRule{LightBlue, Blue};
constexpr ColourPair kNotice{Yellow, Red};
constexpr ColourPair kScreenText{White, Blue};

constexpr int kExtendedTimeRow = 17;
constexpr int kReviewDrillRow = 18;
constexpr int kWordListRow = 16;
constexpr std::string_view kSettingName = "extended time";

bool IsOffered(int percent) { return percent == 100 || percent == 150 || percent == 200; }

std::string TimeLine(int percent) {
    return percent == 150 ? " Extended Time:  1.5 x The Seconds Allowed "
                          : " Extended Time:  2 x The Seconds Allowed   ";
}

void PrintAddition(int row, const std::string& text) {
    SetColour(kNotice);
    PrintCentred(row, text);
    SetColour(kScreenText);
}

}  // namespace

void LoadExtendedTime(SessionState& session) {
    session.extendedTimePercent = kStandardTimePercent;
    // A file that is not ours leaves the time standard.
    const std::optional<std::string> value = ReadUserOption(session, kSettingName);
    if (!value) return;
    const int percent = std::atoi(value->c_str());
    if (IsOffered(percent)) session.extendedTimePercent = percent;
}

void StepExtendedTime(SessionState& session) {
    const int percent = session.extendedTimePercent;
    session.extendedTimePercent = percent == 100 ? 150 : percent == 150 ? 200 : kStandardTimePercent;
    KeepUserOption(session, kSettingName, std::to_string(session.extendedTimePercent));
    if (session.extendedTimePercent == kStandardTimePercent) {
        // The line gives way to the backdrop's pattern again.
        SetColour(kRule);
        PrintCentred(kExtendedTimeRow, std::string(TimeLine(150).size(), kLightHorizontal));
        SetColour(kScreenText);
    }
    ShowSetupAdditions(session);
}

void ClearWordListLine() {
    SetColour(kRule);
    PrintAt(kWordListRow, 3, std::string(76, kLightHorizontal));
    SetColour(kScreenText);
}

void ShowSetupAdditions(const SessionState& session) {
    if (session.extendedTimePercent != kStandardTimePercent) {
        PrintAddition(kExtendedTimeRow, TimeLine(session.extendedTimePercent));
    }
    if (!session.wordListName.empty()) PrintAddition(kWordListRow, WordListLine(session));
    ShowSpeechLine(session);
    if (session.reviewDrillNext) PrintAddition(kReviewDrillRow, " The Next Drill Asks Your Words To Review ");
    const bool standardTime = session.extendedTimePercent == kStandardTimePercent;
    ShowDueWordsLine(session, standardTime ? kExtendedTimeRow : session.reviewDrillNext ? 0 : kReviewDrillRow);
}

}  // namespace tarvelin
