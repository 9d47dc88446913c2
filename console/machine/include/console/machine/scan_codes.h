// SPDX-License-Identifier: GPL-3.0-or-later
// The BIOS scan codes (KeyEvent::scanCode) of the keys that the programs, the
// presenter, the rig and the tests name, as constants, each read from the key
// table. A grey key's code is its scan code alone; a shifted function key has a
// code of its own.
#pragma once

#include <cstdint>

#include "console/machine/key_table.h"

namespace tarvelin {

constexpr uint8_t kScanEsc = KeyRowNamed("Esc")->plain.scanCode;
constexpr uint8_t kScanBackspace = KeyRowNamed("Backspace")->plain.scanCode;
constexpr uint8_t kScanTab = KeyRowNamed("Tab")->plain.scanCode;
constexpr uint8_t kScanQ = KeyRowNamed("q")->plain.scanCode;
constexpr uint8_t kScanEnter = KeyRowNamed("Enter")->plain.scanCode;
constexpr uint8_t kScanA = KeyRowNamed("a")->plain.scanCode;
constexpr uint8_t kScanS = KeyRowNamed("s")->plain.scanCode;
constexpr uint8_t kScanX = KeyRowNamed("x")->plain.scanCode;
constexpr uint8_t kScanSpace = KeyRowNamed("Space")->plain.scanCode;
constexpr uint8_t kScanF1 = KeyRowNamed("F1")->plain.scanCode;
constexpr uint8_t kScanF2 = KeyRowNamed("F2")->plain.scanCode;
constexpr uint8_t kScanF3 = KeyRowNamed("F3")->plain.scanCode;
constexpr uint8_t kScanF4 = KeyRowNamed("F4")->plain.scanCode;
constexpr uint8_t kScanF5 = KeyRowNamed("F5")->plain.scanCode;
constexpr uint8_t kScanF6 = KeyRowNamed("F6")->plain.scanCode;
constexpr uint8_t kScanF7 = KeyRowNamed("F7")->plain.scanCode;
constexpr uint8_t kScanF8 = KeyRowNamed("F8")->plain.scanCode;
constexpr uint8_t kScanF9 = KeyRowNamed("F9")->plain.scanCode;
constexpr uint8_t kScanF10 = KeyRowNamed("F10")->plain.scanCode;
constexpr uint8_t kScanHome = KeyRowNamed("Home")->plain.scanCode;
constexpr uint8_t kScanUp = KeyRowNamed("Up")->plain.scanCode;
constexpr uint8_t kScanPgUp = KeyRowNamed("PgUp")->plain.scanCode;
constexpr uint8_t kScanLeft = KeyRowNamed("Left")->plain.scanCode;
constexpr uint8_t kScanRight = KeyRowNamed("Right")->plain.scanCode;
constexpr uint8_t kScanEnd = KeyRowNamed("End")->plain.scanCode;
constexpr uint8_t kScanDown = KeyRowNamed("Down")->plain.scanCode;
constexpr uint8_t kScanPgDn = KeyRowNamed("PgDn")->plain.scanCode;
constexpr uint8_t kScanDel = KeyRowNamed("Del")->plain.scanCode;
constexpr uint8_t kScanShiftF3 = KeyRowNamed("F3")->shift.scanCode;

}  // namespace tarvelin
