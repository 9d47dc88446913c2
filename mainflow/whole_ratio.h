// SPDX-License-Identifier: GPL-3.0-or-later
// Results defined as ratios of whole numbers, rounded as exactly as they are
// defined: in a real type an exact half can land a hair to either side.
#pragma once

#include <cstdint>

namespace tarvelin {

// numerator / denominator (above 0) to the nearest whole number, halves to the even one.
constexpr int64_t RoundedHalfEven(int64_t numerator, int64_t denominator) {
    int64_t quotient = numerator / denominator;
    int64_t remainder = numerator % denominator;
    if (remainder < 0) {  // toward minus infinity, so that the remainder is the fraction's
        remainder += denominator;
        --quotient;
    }
    if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0)) ++quotient;
    return quotient;
}

}  // namespace tarvelin
