// SPDX-License-Identifier: GPL-3.0-or-later
// The BIOS scan codes of the keys that the programs, the presenter, the rig and
// the tests name (KeyEvent::scanCode). A grey key's code is its scan code alone;
// a shifted function key has a code of its own.
#pragma once

#include <cstdint>

namespace tarvelin {

constexpr uint8_t kScanEsc = 1;
constexpr uint8_t kScanBackspace = 14;
constexpr uint8_t kScanTab = 15;
constexpr uint8_t kScanQ = 16;
constexpr uint8_t kScanEnter = 28;
constexpr uint8_t kScanA = 30;
constexpr uint8_t kScanS = 31;
constexpr uint8_t kScanX = 45;
constexpr uint8_t kScanSpace = 57;
constexpr uint8_t kScanF1 = 59;  // F1 to F10 follow on: 59 to 68
constexpr uint8_t kScanF2 = 60;
constexpr uint8_t kScanF3 = 61;
constexpr uint8_t kScanF4 = 62;
constexpr uint8_t kScanF5 = 63;
constexpr uint8_t kScanF6 = 64;
constexpr uint8_t kScanF7 = 65;
constexpr uint8_t kScanF8 = 66;
constexpr uint8_t kScanF9 = 67;
constexpr uint8_t kScanF10 = 68;
constexpr uint8_t kScanHome = 71;
constexpr uint8_t kScanUp = 72;
constexpr uint8_t kScanPgUp = 73;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanEnd = 79;
constexpr uint8_t kScanDown = 80;
constexpr uint8_t kScanPgDn = 81;
constexpr uint8_t kScanDel = 83;
constexpr uint8_t kScanShiftF3 = 86;
constexpr uint8_t kScanShiftF5 = 88;
constexpr uint8_t kScanAltTab = 165;

}  // namespace tarvelin
