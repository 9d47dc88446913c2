// SPDX-License-Identifier: GPL-3.0-or-later
// Ratios of whole numbers rounded half to even, on both sides of zero.
#include <gtest/gtest.h>

#include "mainflow/whole_ratio.h"

namespace tarvelin {
namespace {

TEST(WholeRatio, HalvesGoToTheEvenNeighbourOnBothSidesOfZero) {
    const struct {
        int64_t numerator, denominator, rounded;
    } cases[] = {
        {170, 20, 8},      {50, 20, 2},     {70, 20, 4},        // 8.5, 2.5, 3.5
        {2900, 50, 58},    {5750, 100, 58}, {16950, 100, 170},  // whole, 57.5, 169.5
        {171, 20, 9},      {169, 20, 8},    {0, 7, 0},          // either side of a half
        {-1000, 1000, -1}, {-5, 2, -2},     {-7, 2, -4},       {-1, 4, 0}, {-3, 4, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundedHalfEven(c.numerator, c.denominator), c.rounded) << c.numerator << " / " << c.denominator;
    }
}

}  // namespace
}  // namespace tarvelin
