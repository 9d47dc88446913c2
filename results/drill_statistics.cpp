// SPDX-License-Identifier: GPL-3.0-or-later
// The table of every drill in the user's history file, eighteen to a page on
// page 1, each percentage in the colours of its band.
#include <cctype>
#include <cmath>
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "results/history_reading.h"
#include "results/results.h"

namespace tarvelin {
namespace {

// The statistics' colours.
constexpr ColourPair kTotalsHeading{Yellow, White};
constexpr ColourPair kHeading{Yellow, Red};  // the column headings and the key row
constexpr ColourPair kRecords{BrightWhite, Blue};
constexpr ColourPair kScreenText{White, Blue};

constexpr int kTablePage = 1;
constexpr int kFirstBodyRow = 4;
constexpr int kLastBodyRow = 21;
constexpr double kLargestRatedPerfectScore = 5000;

void DrawHeaderAndFooter(const SessionState& session) {
    SetColour(kTotalsHeading);
    PrintAt(1, 55, "  Total Point Scores   ");
    SetColour(kHeading);
    PrintAt(1, 23, "  Number    Number");
    PrintAt(2, 5, "Date       Time     Of Words  Of Choices    WPM   Perfect   Actual  Pct.");
    PrintAt(3, 5, std::string(8, kDoubleHorizontal));
    struct Underline {
        int column;
        size_t length;
    };
    for (const Underline& u : {Underline{14, 7}, Underline{23, 8}, Underline{33, 12}, Underline{47, 3},
                               Underline{53, 8}, Underline{63, 6}, Underline{71, 5}}) {
        PrintAt(3, u.column, "  " + std::string(u.length, kDoubleHorizontal));
    }
    PrintCentred(23, "These are " + session.userName + "'S Drill Statistics.");
    PrintCentred(24, "GO FOR THE GOLD!");
    PrintCentred(25, session.userName + "! Press <Enter> To Continue");
}

// The hour of an "hh:mm" text; leading digits only, 0 when there are none.
int HourOf(const std::string& time) {
    int hour = 0;
    for (size_t i = 0; i < time.size() && i < 2 && std::isdigit(static_cast<unsigned char>(time[i])); ++i) {
        hour = hour * 10 + (time[i] - '0');
    }
    return hour;
}

struct TimeCell {
    int column;
    std::string text;
};

// A 12-hour text that ends at column 21: "9:05A", "10:30A", " 2:07P", " 10:07P".
TimeCell TwelveHourTime(const std::string& time) {
    const int hour = HourOf(time);
    TimeCell cell{16, time};
    if (hour < 12) cell.text += "A";
    if (hour < 10) {
        cell.text = cell.text.size() > 5 ? cell.text.substr(cell.text.size() - 5) : cell.text;
        cell.column = 17;
    }
    if (hour >= 12) {
        const std::string minutes = time.size() >= 3 ? time.substr(time.size() - 3) : time;
        cell.text = NumberText(hour - 12) + minutes + "P";
        if (hour >= 22) cell.column = 15;
    }
    return cell;
}

// Score to perfect score in percent, the fraction dropped. Multiplied first:
// with whole numbers the product is exact and the quotient can fall on a
// whole number only where it is one (29 of 50 is 58, not 57.99...).
int PercentOf(const HistoryRecord& record) {
    if (record.perfectScore < 1 || record.perfectScore > kLargestRatedPerfectScore) return 0;
    return static_cast<int>(std::floor(record.score * 100 / record.perfectScore));
}

}  // namespace

bool ShowDrillStatistics(SessionState& session, std::string_view historyFileName, int& recordCounter) {
    SetScreenMode(ScreenMode::Text, kTablePage, kTablePage);
    SetCursor(CursorVisibility::Visible, 7, 0);
    SetColour(kHeading);
    ClearWindowAndBottomRow();
    ResetTextWindow();
    DrawHeaderAndFooter(session);
    SetTextWindow(kFirstBodyRow, 22);
    SetColour(kRecords);
    ClearTextWindow();

    CloseAllFiles();
    int row = kFirstBodyRow - 1;
    recordCounter = 1;
    const auto reading = ReadCheckedHistoryRecords(session, historyFileName, [&](const HistoryRecord& record) {
        ++recordCounter;
        ++row;
        // A text field longer than its column (a file edited by hand) is cut to it.
        const TimeCell time = TwelveHourTime(record.time.substr(0, 5));
        SetColour(kRecords);
        PrintAt(row, 5, record.date.substr(0, 8));
        PrintAt(row, time.column, time.text);
        Locate(row, 24);
        PrintWithTemplate("   ###          ##       ###", {record.words, record.choices, record.readingSpeedWpm});
        const int percent = PercentOf(record);
        session.scoreRatio = static_cast<int16_t>(percent);
        ColourForRatio(percent);
        Locate(row, 55);
        PrintWithTemplate("##,###    #,###   ###% ", {record.perfectScore, record.score, percent});
        SetColour(kRecords);
        if (row >= kLastBodyRow) {
            row = kFirstBodyRow - 1;
            WaitForEnter();
            ClearTextWindow();
        }
    });
    // A damaged file shows every drill but those of its damaged lines (the user has been told).
    const bool readable = reading.state != HistoryState::Unreadable;
    if (readable) {
        CloseAllFiles();
        WaitForEnter();
    }
    SetScreenMode(ScreenMode::Text, kWorkingPage, kWorkingPage);
    SetCursor(CursorVisibility::Visible, 7, 0);
    SetColour(kScreenText);
    if (readable) ClearTextWindow();
    return readable;
}

}  // namespace tarvelin
