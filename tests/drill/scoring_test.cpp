// SPDX-License-Identifier: GPL-3.0-or-later
// The perfect score and the running score of a drill.
#include <gtest/gtest.h>

#include <vector>

#include "drill/drill.h"

namespace tarvelin {
namespace {

// What happened at one question.
struct Play {
    int wrongTries = 0;
    // A time-out costs as many penalties as there are choices, on top of those for wrong tries.
    bool timedOut = false;
};

struct DrillCase {
    const char* name;
    // Words, choices and speed; a hundredth of the speed is the factor, so {10, 4, 250} gives 10 x
    // 4 x 2.5 = 100.
    DrillSettings settings;
    std::vector<Play> plays;  // by question; questions not listed are right at once
    int32_t perfectScore;
    // Can exceed the perfect score, since the factor here is at least 1: {10, 4, 50} scores 40
    // against a perfect 20.
    int16_t score;
};

// Runs a whole drill as the question cycle and the question screen score it.
int16_t ScoreOf(const SessionState& session, const std::vector<Play>& plays) {
    DrillProgress progress;
    for (int q = 1; q <= session.settings.words; ++q) {
        progress.questionNumber = static_cast<int16_t>(q);
        // The question is credited before its penalties, because penalties are cut at the credit
        // so far and question 1 would otherwise have none to set them against.
        UpdateScore(session, progress, 0);
        const Play play = q <= static_cast<int>(plays.size()) ? plays[q - 1] : Play{};
        for (int i = 0; i < play.wrongTries; ++i) UpdateScore(session, progress, 1);
        if (play.timedOut) UpdateScore(session, progress, session.settings.choices);
    }
    return progress.score;
}

class DrillScoring : public ::testing::TestWithParam<DrillCase> {};

TEST_P(DrillScoring, PerfectAndFinalScore) {
    SessionState session;
    session.settings = GetParam().settings;
    ComputePerfectScore(session);
    EXPECT_EQ(session.perfectScore, GetParam().perfectScore);
    EXPECT_EQ(ScoreOf(session, GetParam().plays), GetParam().score);
}

// One wrong try leaves 39 of 40 credits, and 39 x 2.5 = 97.5 goes to 98; three leave 37 x 2.5 =
// 92.5, which goes to 92. In the cut case 3 + 4 penalties are held at the 4 credited, and question
// 2 raises the credit to 8, which leaves 4.
INSTANTIATE_TEST_SUITE_P(
    Drills, DrillScoring,
    ::testing::Values(
        DrillCase{"AllRight", {10, 4, 250}, {}, 100, 100},
        DrillCase{"OneWrongTry_97_5_RoundsToEven98", {10, 4, 250}, {{}, {}, {1}}, 100, 98},
        DrillCase{"ThreeWrongTries_92_5_RoundsToEven92", {10, 4, 250}, {{1}, {}, {2}}, 100, 92},
        DrillCase{"LastQuestionTimedOut", {10, 4, 250}, {{}, {}, {}, {}, {}, {}, {}, {}, {}, {0, true}}, 100, 90},
        DrillCase{"SlowReaderKeepsFactorOne", {10, 4, 50}, {}, 20, 40},
        DrillCase{"TwoWrongTriesThenRight", {1, 3, 100}, {{2}}, 3, 1},
        DrillCase{"PerfectScore_2_5_RoundsToEven2", {1, 5, 50}, {}, 2, 5},
        DrillCase{"WrongTriesBeforeTimeOutCutAtTheCredit", {2, 4, 100}, {{3, true}}, 8, 4},
        DrillCase{"HundredWordsTenChoices500", {100, 10, 500}, {}, 5000, 5000},
        DrillCase{"LargestPossible_584", {100, 10, 584}, {}, 5840, 5840},
        // Exact halves of a measured speed: 150 x 1.13 and 350 x 1.13.
        DrillCase{"MeasuredSpeed113_169_5_RoundsToEven170", {15, 10, 113}, {}, 170, 170},
        DrillCase{"MeasuredSpeed113_395_5_RoundsToEven396",
                  {40, 10, 113},
                  {{5}, {5}, {5}, {5}, {5}, {5}, {5}, {5}, {5}, {5}},
                  452,
                  396}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DrillScoringCut, PenaltiesBeyondTheCreditAreForgivenForGood) {
    SessionState session;
    session.settings = {10, 4, 250};
    DrillProgress progress;
    progress.questionNumber = 1;
    UpdateScore(session, progress, 0);
    // Five penalties meet a credit of 4, so the fifth is dropped and does not weigh on question 2.
    for (int i = 0; i < 5; ++i) UpdateScore(session, progress, 1);
    EXPECT_EQ(progress.score, 0);
    EXPECT_EQ(progress.penalties, 4);
    progress.questionNumber = 2;
    UpdateScore(session, progress, 0);
    EXPECT_EQ(progress.credited, 8);
    EXPECT_EQ(progress.score, 10);  // 4 x 2.5, not 3 x 2.5
}

}  // namespace
}  // namespace tarvelin
