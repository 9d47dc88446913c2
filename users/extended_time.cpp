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

constexpr int kExtendedTimeRow = 17;
constexpr int kReviewDrillRow = 18;
constexpr std::string_view kSettingWord = "extended time ";

// "Usr12345.PTS" keeps its user's options in "Usr12345.OPT".
std::string OptionsFileName(const SessionState& session) { return CompanionFileName(session.historyFileName, "OPT"); }

bool IsOffered(int percent) { return percent == 100 || percent == 150 || percent == 200; }

std::string TimeLine(int percent) {
    return percent == 150 ? " Extended Time:  1.5 x The Seconds Allowed "
                          : " Extended Time:  2 x The Seconds Allowed   ";
}

void PrintAddition(int row, const std::string& text) {
    SetColour(14, 4);
    PrintCentred(row, text);
    SetColour(7, 1);
}

}  // namespace

void LoadExtendedTime(SessionState& session) {
    session.extendedTimePercent = kStandardTimePercent;
    if (session.historyFileName.empty()) return;
    const std::optional<std::string> text = ReadWholeFile(OptionsFileName(session));
    // A file that is not ours leaves the time standard.
    if (!text || text->rfind(kSettingWord, 0) != 0) return;
    const int percent = std::atoi(text->c_str() + kSettingWord.size());
    if (IsOffered(percent)) session.extendedTimePercent = percent;
}

void StepExtendedTime(SessionState& session) {
    const int percent = session.extendedTimePercent;
    session.extendedTimePercent = percent == 100 ? 150 : percent == 150 ? 200 : kStandardTimePercent;
    if (!session.historyFileName.empty()) {
        ReplaceWholeFile(OptionsFileName(session),
                         std::string(kSettingWord) + std::to_string(session.extendedTimePercent) + "\r\n");
    }
    if (session.extendedTimePercent == kStandardTimePercent) {
        // The line gives way to the backdrop's pattern again.
        SetColour(9, 1);
        PrintCentred(kExtendedTimeRow, std::string(TimeLine(150).size(), kLightHorizontal));
        SetColour(7, 1);
    }
    ShowSetupAdditions(session);
}

void ShowSetupAdditions(const SessionState& session) {
    if (session.extendedTimePercent != kStandardTimePercent) {
        PrintAddition(kExtendedTimeRow, TimeLine(session.extendedTimePercent));
    }
    if (session.reviewDrillNext) PrintAddition(kReviewDrillRow, " The Next Drill Asks Your Words To Review ");
}

}  // namespace tarvelin
