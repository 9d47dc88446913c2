// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the question screen that are built once for the whole run.
#pragma once

#include <string>
#include <string_view>

namespace tarvelin {

// Shown on row 10 when the right choice was picked: 80 characters.
inline const std::string kCorrectAnswerBanner = std::string(11, ' ') + '\x02' +
                                                "     Y O U R  S E L E C T I O N  I S  C O R R E C T      " + '\x02' +
                                                std::string(10, ' ');

constexpr std::string_view kWrongAnswerLabel = "DO AGAIN";
constexpr std::string_view kStopTimerLabel = "<Esc=Stop Timer>";

}  // namespace tarvelin
