// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes in which the result screens tell of a history file that failed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarvelin {

// Yellow on red, one line a row from `top`, each padded to `width`, in the middle,
// with its shadow; the colour is bright white on blue afterwards.
void DrawNoticeBox(int top, std::size_t width, const std::vector<std::string>& lines);

}  // namespace tarvelin
