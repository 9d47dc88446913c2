// SPDX-License-Identifier: GPL-3.0-or-later
// The codes the programs' key readers hand back for the keys they act on: an
// extended key's scan code (the second character of its key text), or a typed
// character's own code.
#pragma once

#include <string>

#include "console/machine/key_table.h"
#include "console/machine/scan_codes.h"

namespace tarvelin {

constexpr int kBackspaceCode = KeyRowNamed("Backspace")->plain.character;
constexpr int kTabCode = KeyRowNamed("Tab")->plain.character;
constexpr int kEnterCode = KeyRowNamed("Enter")->plain.character;
constexpr int kEscCode = KeyRowNamed("Esc")->plain.character;
constexpr int kShiftTabCode = kScanTab;  // Shift+Tab comes as an extended key
constexpr int kF1Code = kScanF1;
constexpr int kF2Code = kScanF2;
constexpr int kF3Code = kScanF3;
constexpr int kF4Code = kScanF4;
constexpr int kF5Code = kScanF5;
constexpr int kF6Code = kScanF6;
constexpr int kF7Code = kScanF7;
constexpr int kF8Code = kScanF8;
constexpr int kF9Code = kScanF9;
constexpr int kF10Code = kScanF10;
constexpr int kHomeCode = kScanHome;
constexpr int kUpCode = kScanUp;
constexpr int kPageUpCode = kScanPgUp;
constexpr int kLeftCode = kScanLeft;
constexpr int kRightCode = kScanRight;
constexpr int kEndCode = kScanEnd;
constexpr int kDownCode = kScanDown;
constexpr int kPageDownCode = kScanPgDn;
constexpr int kShiftF3Code = kScanShiftF3;

// The code a key's text reads as: its last character. A typed character and
// the extended key whose scan code it equals read alike, as the PC programs
// relied on: ";" as F1, "=" as F3, "?" as F5, "D" as F10, "H" and "P" as Up and
// Down. A reader that must tell them apart asks whether the key is extended
// (two characters), as the menu reader does.
inline int SharedKeyCode(const std::string& key) { return key.empty() ? 0 : static_cast<unsigned char>(key.back()); }

}  // namespace tarvelin
