// SPDX-License-Identifier: GPL-3.0-or-later
// The learning-curve chart in the 640 x 350 graphics mode: the ten latest scores
// and the best one as bars on a points scale, drawn out of sight and then shown.
#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "results/history_reading.h"
#include "results/results.h"

namespace tarvelin {
namespace {

// The trend chart's colours.
constexpr ColourPair kDamageNotice{Yellow, Red};
constexpr ColourPair kGrid{BrightWhite, White};
constexpr ColourPair kAxisLabel{Yellow, White};

constexpr int kLatestBars = 10;
constexpr int kLastScreenRow = 25;
constexpr int kFirstLabelRow = 3;

constexpr int kBaseLine = 190;
constexpr int kFullBarHeight = 170;
constexpr int kDamageNoticeTop = 9;

// Thrown by the chart's error handler: whatever failed, the chart is abandoned.
struct ChartAbandoned {};

void AbandonOnError() {
    OnError([](int) -> ErrorResume { throw ChartAbandoned{}; });
}

struct ChartRecords {
    int count = 0;
    int32_t highestScore = 0;
    std::string lastDate;
    std::string lastTime;
};

// The first pass: how many records, the highest score, the last date and time.
ChartRecords SurveyRecords(SessionState& session, std::string_view historyFileName) {
    ChartRecords records;
    const auto reading = ReadCheckedHistoryRecords(session, historyFileName, [&](const HistoryRecord& record) {
        const auto score = static_cast<int32_t>(record.score);
        if (records.count == 0 || score > records.highestScore) records.highestScore = score;
        ++records.count;
        records.lastDate = record.date;
        records.lastTime = record.time;
    });
    AbandonOnError();
    if (reading.state == HistoryState::Unreadable) throw ChartAbandoned{};
    // Still on the screen the chart was called from.
    if (TellHistoryDamage(session, historyFileName, reading, kDamageNoticeTop)) {
        SetColour(kDamageNotice);
        PrintCentred(kDamageNoticeTop + 4, ContinuePrompt);
        WaitForEnter();
    }
    return records;
}

// The second pass: the scores of the latest records, oldest first.
std::vector<double> LatestScores(SessionState& session, std::string_view historyFileName) {
    std::deque<double> latest;
    const auto reading = ReadCheckedHistoryRecords(session, historyFileName, [&](const HistoryRecord& record) {
        latest.push_back(record.score);
        if (latest.size() > static_cast<size_t>(kLatestBars)) latest.pop_front();
    });
    AbandonOnError();
    if (reading.state == HistoryState::Unreadable) throw ChartAbandoned{};
    return {latest.begin(), latest.end()};
}

// One grid interval of the scale, and the value the scale's top stands for.
struct Scale {
    int32_t highest;
    int32_t step;
};

Scale ScaleFor(int32_t highestScore) {
    if (highestScore < 10) return Scale{10, 1};
    return Scale{highestScore, static_cast<int32_t>(std::nearbyint(highestScore / 10.0))};
}

// Labels from the highest score down, one every second row. Where they would
// run past the last row (a highest score of 13, say, with a step of 1) every
// second label is left out, so the scale still fits.
void DrawScaleLabels(const Scale& scale) {
    const int64_t labels = scale.highest / scale.step;
    const int64_t lastRow = kFirstLabelRow + 2 * (labels - 1);
    const int64_t interval = lastRow > kLastScreenRow ? 2 * int64_t{scale.step} : scale.step;
    int row = kFirstLabelRow;
    for (int64_t v = scale.highest; v >= scale.step; v -= interval, row += 2) {
        Locate(row, 2);
        PrintWithTemplate("##### ", {static_cast<long long>(v)});
    }
    Locate(21, 2);
    PrintWithTemplate("##### ", {static_cast<long>(scale.step)});
    Locate(23, 2);
    PrintWithTemplate("#####", {0});
}

void DrawBar(double x, double width, double height, int colour) {
    const double top = kBaseLine - height;
    DrawLine(Point{x, kBaseLine}, Point{x + width, top}, Coordinates::Absolute, colour, LineKind::FilledBox);
    DrawLine(Point{x + width, top}, Point{5, -3}, Coordinates::Relative, colour);
    DrawLine(std::nullopt, Point{-width, 0}, Coordinates::Relative, colour);
    DrawLine(std::nullopt, Point{-5, 3}, Coordinates::Relative, colour);
    DrawLine(std::nullopt, Point{width, 0}, Coordinates::Relative, colour);
    DrawLine(std::nullopt, Point{5, -3}, Coordinates::Relative, colour);
    DrawLine(std::nullopt, Point{0, height}, Coordinates::Relative, colour);
    DrawLine(std::nullopt, Point{-5, 3}, Coordinates::Relative, colour);
}

// The bars, left to right, each with its number below it but the last.
void DrawBars(const std::vector<float>& values, const Scale& scale) {
    const int n = static_cast<int>(values.size());
    const double widthStep = std::nearbyint(240.0 / n);
    const double width = widthStep - 10;
    // Single precision, as the scale factor has always been held.
    const float factor = static_cast<float>(kFullBarHeight) / static_cast<float>(scale.step);
    const double labelStep = std::nearbyint(70.0 / n);
    double labelColumn = 14;
    int colour = 1;
    int bar = 0;
    for (double x = 15; x <= 239 && bar < n; x += widthStep, ++bar) {
        const double height = std::nearbyint(static_cast<double>(values[static_cast<size_t>(bar)]) * factor);
        DrawBar(x, width, height, colour);
        colour = colour + 1 == 7 ? 1 : colour + 1;
        if (bar + 1 < n) {
            Locate(22, static_cast<int>(std::nearbyint(labelColumn)));
            PrintWithTemplate("##", {bar + 1});
            labelColumn += labelStep;
        }
    }
}

// For a screen reader the bars are told in words too, over the rows of their
// numbers: "Points by drill: 1: 34, 2: 41, best 52".
void TellChartAsText(const std::vector<double>& scores, int32_t best) {
    std::string text = "Points by drill:";
    for (size_t i = 0; i < scores.size(); ++i) {
        text += " " + std::to_string(i + 1) + ":" + NumberText(static_cast<long long>(std::nearbyint(scores[i]))) + ",";
    }
    text += " best" + NumberText(static_cast<long long>(best));
    constexpr size_t kWidth = 73;  // columns 8 to 80 of rows 22 and 23
    const size_t cut = text.size() <= kWidth ? text.size() : text.rfind(' ', kWidth);
    SetColour(BrightWhite);
    PrintAt(22, 8, (text.substr(0, cut) + std::string(kWidth, ' ')).substr(0, kWidth));
    const std::string rest = cut < text.size() ? text.substr(cut + 1) : std::string();
    PrintAt(23, 8, (rest + std::string(kWidth, ' ')).substr(0, kWidth));
}

void PrintDownwards(int column, int firstRow, std::string_view word) {
    for (size_t i = 0; i < word.size(); ++i) PrintAt(firstRow + static_cast<int>(i), column, word.substr(i, 1));
}

void DrawNoStatisticsBand(const std::string& userName) {
    for (int row = 8; row <= 12; ++row) PrintAt(row, 8, std::string(66, kFullBlock));
    PrintCentred(9, " There are no statistics for " + userName + " because ");
    PrintCentred(10, " " + userName + " has not completed a Drill yet! ");
    PrintCentred(11, "Hit the <Enter> Key TWICE to return to inputting your data. ");
}

void DrawChart(SessionState& session, std::string_view historyFileName) {
    const ChartRecords records = SurveyRecords(session, historyFileName);
    const Scale scale = ScaleFor(records.highestScore);
    const int latestCount = std::min(records.count, kLatestBars);

    SetScreenMode(ScreenMode::Graphics, 0, 1);
    DrawLine(Point{0, 0}, Point{639, 349}, Coordinates::Absolute, 0, LineKind::FilledBox);
    DrawScaleLabels(scale);
    const std::string title = session.userName + "'s " + NumberText(latestCount) + " Latest Scores As Of " +
                              records.lastDate + " at " + records.lastTime + " Hrs";
    SetColour(LightRed);
    PrintCentred(25, ContinuePrompt);
    SetViewport(64, 4, 620, 315, 0, 15);
    SetWorldWindow(0, 0, 255, 191);
    SetColour(kGrid);
    for (int row = 3; row <= 21; row += 2) PrintAt(row, 9, std::string(69, kLightHorizontal));

    const std::vector<double> scores = LatestScores(session, historyFileName);
    std::vector<float> values;
    for (double score : scores) values.push_back(static_cast<float>(std::nearbyint(score / 10)));
    values.push_back(static_cast<float>(scale.step));
    DrawBars(values, scale);
    if (ScreenReaderMode() && records.count > 0) TellChartAsText(scores, records.highestScore);

    SetColour(LightRed);
    if (records.count == 0) {
        DrawNoStatisticsBand(session.userName);
    } else {
        PrintDownwards(74, 5, "YOUR");
        PrintDownwards(74, 10, "BEST");
        PrintDownwards(74, 15, "SCORE");
        SetColour(Yellow);
        PrintCentred(24, title);
    }
    SetColour(kAxisLabel);
    PrintAt(1, 2, "Points");
    PrintCentred(2, "***The Tarvelin Trend***");
}

// The statistics table and the another-drill prompt, with the Esc key off.
void ShowStatisticsAndPrompt(SessionState& session, std::string_view historyFileName,
                             const std::function<void()>& endSession) {
    TrapScope escOff({{kEscKeySlot, TrapState::Off}});
    int recordCounter = 1;
    ShowDrillStatistics(session, historyFileName, recordCounter);
    PromptAnotherDrill(session, ContinuePrompt, endSession);
}

}  // namespace

bool ShowTrendChart(SessionState& session, std::string_view historyFileName, bool followUp,
                    const std::function<void()>& endSession) {
    try {
        AbandonOnError();
        DrawChart(session, historyFileName);
        SetScreenMode(ScreenMode::Graphics, 0, 0);
        OnError(nullptr);
    } catch (const ChartAbandoned&) {
        OnError([](int) { return ResumeNext(); });
        SetScreenMode(ScreenMode::Text, kWorkingPage, kWorkingPage);
        OnError(nullptr);
        ShowStatisticsAndPrompt(session, historyFileName, endSession);
        return false;
    }
    WaitForEnter();
    SetScreenMode(ScreenMode::Text, kWorkingPage, kWorkingPage);
    if (followUp) ShowStatisticsAndPrompt(session, historyFileName, endSession);
    return true;
}

}  // namespace tarvelin
