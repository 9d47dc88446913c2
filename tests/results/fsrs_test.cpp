// SPDX-License-Identifier: GPL-3.0-or-later
// The memory model against an independent reference: every line of
// fsrs_reference.txt (made by fsrs_reference.js) is one review of a sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "results/fsrs.h"

namespace tarvelin {
namespace {

// Equal to 4 significant digits.
::testing::AssertionResult CloseTo(double expected, double actual) {
    // The allowed error is half a unit in the fourth digit of expected: for 45.67 the logarithm
    // rounds down to 1, less 3 gives a scale of 0.01, and a difference of up to 0.005 passes. The
    // floor of 1e-12 keeps log10 away from zero.
    const double scale = std::pow(10.0, std::floor(std::log10(std::max(std::fabs(expected), 1e-12))) - 3);
    if (std::fabs(expected - actual) <= scale / 2) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " to 4 significant digits";
}

TEST(Fsrs, MatchesTheReferenceOverSequencesOfReviews) {
    std::ifstream file(std::string(TARVELIN_TEST_SOURCE_DIR) + "/fsrs_reference.txt");
    ASSERT_TRUE(file) << "fsrs_reference.txt is missing";
    std::map<int, MemoryState> states;
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        SCOPED_TRACE("fsrs_reference.txt:" + std::to_string(lineNumber));
        std::istringstream fields(line);
        int sequence = 0, grade = 0;
        double days = 0, recall = 0, stability = 0, difficulty = 0;
        ASSERT_TRUE(fields >> sequence >> days >> grade >> recall >> stability >> difficulty);
        const auto earlier = states.find(sequence);
        MemoryState next;
        // A sequence not met before has no state to predict from, so the recall column of its
        // first line is read but not compared.
        if (earlier == states.end()) {
            next = FirstMemoryState(static_cast<Grade>(grade));
        } else {
            // Recall is predicted from the state before this review, so it is checked before the
            // new state replaces that one in the map.
            EXPECT_TRUE(CloseTo(recall, PredictedRecall(earlier->second, days)));
            next = NextMemoryState(earlier->second, days, static_cast<Grade>(grade));
        }
        EXPECT_TRUE(CloseTo(stability, next.stability));
        EXPECT_TRUE(CloseTo(difficulty, next.difficulty));
        states[sequence] = next;
    }
    // An empty file would run the loop zero times and check nothing, so at least 41 lines must
    // have been read.
    EXPECT_GT(lineNumber, 40);
}

TEST(Fsrs, RecallIsNinetyPercentAtTheStabilityAndNeverRisesForAClockSetBack) {
    const MemoryState state{4.5, 5};
    EXPECT_NEAR(PredictedRecall(state, 4.5), kDesiredRetention, 1e-12);
    EXPECT_EQ(PredictedRecall(state, -3), 1.0);
    // Three days back must give the same stability as no days at all.
    const MemoryState back = NextMemoryState(state, -3, Grade::Again);
    EXPECT_EQ(back.stability, NextMemoryState(state, 0, Grade::Again).stability);
    EXPECT_GT(back.stability, 0);
}

}  // namespace
}  // namespace tarvelin
