// SPDX-License-Identifier: GPL-3.0-or-later
// The text screen before the learning-curve chart: what the chart shows, a
// notice about the other edition, and how many recent scores there are.
#include <array>
#include <string>

#include "console/console.h"
#include "console/screen_kit.h"
#include "results/history_reading.h"
#include "results/results.h"

namespace tarvelin {
namespace {

// The learning curve's opening colours.
constexpr ColourPair kText{BrightWhite, Blue};
constexpr ColourPair kCount{Yellow, Blue};  // how many scores are charted

constexpr size_t kLineWidth = 68;
constexpr int kChartedScores = 10;

struct IntroLine {
    int row;
    int foreground;
    int background;
    const char* text;
};

constexpr std::array<IntroLine, 11> kIntroLines{{
    {11, 14, 5, ""},
    {12, 14, 5, "                 T H E    L E A R N I N G   C U R V E"},
    {13, 12, 1, "  Press <Enter> for the Bar Chart representing your ten most recent"},
    {14, 12, 1, "  scores.   This Graphic Representation  reflects your actual Trend"},
    {15, 12, 1, "  Of Learning.   It gives a quick look  at progress made  on recent"},
    {16, 12, 1, "  Examora Drills.  The righthand bar indicates the highest score"},
    {17, 12, 1, "  you have achieved to-date.  Keep nudging the the bar on the right"},
    // The notice about the other edition.
    {18, 12, 1, "  ever higher.   Coming soon from Ashgrove Learning, the makers"},
    {19, 12, 1, "  of Tarvelin: Examora Plus, a second edition with a larger bank"},
    {20, 12, 1, "  of test words and roots, timed reviews of the words you missed"},
    {21, 12, 1, "  and a printable record of your progress.  Ask your dealer."},
}};
constexpr const char* kBlinkingWords = "Coming soon";
constexpr int kBlinkingWordsRow = 18;
constexpr const char* kBrandTerm = "Examora";
// The brand term's letters that make its abbreviation, XA.
constexpr size_t kAbbreviationOffset = 1;
constexpr size_t kAbbreviationLength = 2;

constexpr int kFirstColumn = 7;  // 68 columns centred

const IntroLine& LineOn(int row) { return kIntroLines[static_cast<size_t>(row - kIntroLines[0].row)]; }

// Re-prints `part` of the line on `row` where it stands there.
void ReprintPart(int row, std::string_view part, size_t offset, size_t length) {
    const std::string_view line = LineOn(row).text;
    const size_t at = line.find(part);
    if (at == std::string_view::npos) return;
    PrintAt(row, kFirstColumn + static_cast<int>(at + offset), line.substr(at + offset, length));
}

// The rows above the text, where the final-score box still stands, give room
// for the notice of a damaged history file.
constexpr int kDamageNoticeTop = 4;

void ClearAboveTheText() {
    SetColour(kText);
    for (int row = 2; row <= 10; ++row) PrintAt(row, 3, std::string(76, ' '));
}

}  // namespace

void ShowLearningCurveIntro(SessionState& session, std::string_view historyFileName) {
    for (const IntroLine& line : kIntroLines) {
        std::string text = line.text;
        text.resize(kLineWidth, ' ');
        SetColour(line.foreground, line.background);
        PrintCentred(line.row, text);
    }
    SetColour(Yellow + kBlink);
    ReprintPart(kBlinkingWordsRow, kBlinkingWords, 0, std::string_view(kBlinkingWords).size());
    DrawShadow(11, kFirstColumn, 21, kFirstColumn + static_cast<int>(kLineWidth) - 1);
    ShowShadowedPrompt(23, 14, 5);

    int count = 0;
    const HistoryReading reading =
        ReadCheckedHistoryRecords(session, historyFileName, [&count](const HistoryRecord&) { ++count; });
    if (reading.state == HistoryState::Damaged && session.damagedFilesTold.count(std::string(historyFileName)) == 0) {
        ClearAboveTheText();
        TellHistoryDamage(session, historyFileName, reading, kDamageNoticeTop);
    }
    SetColour(kCount);
    if (count < kChartedScores) {
        PrintAt(13, 58, " ");
        PrintNumber(count);
        PrintText(" ");
    }
    if (count == 1) {
        PrintAt(13, 58, std::string("  1st Examora").append(16 - 13, ' '));
        PrintAt(14, 9, "score. ");
    }
    for (int row : {16, 19}) ReprintPart(row, kBrandTerm, kAbbreviationOffset, kAbbreviationLength);
    SetColour(kText);
    WaitForEnter();
}

}  // namespace tarvelin
