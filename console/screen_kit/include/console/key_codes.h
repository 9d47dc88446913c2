// The codes the programs' key readers hand back for the keys they act on: an
// extended key's scan code (the second character of its key text), or a typed
// character's own code.
#pragma once

namespace tarvelin {

constexpr int kBackspaceCode = 8;
constexpr int kTabCode = 9;
constexpr int kEnterCode = 13;
constexpr int kShiftTabCode = 15;
constexpr int kF1Code = 59;
constexpr int kF2Code = 60;
constexpr int kF3Code = 61;
constexpr int kF4Code = 62;
constexpr int kF5Code = 63;
constexpr int kF7Code = 65;
constexpr int kF10Code = 68;
constexpr int kHomeCode = 71;
constexpr int kUpCode = 72;
constexpr int kPageUpCode = 73;
constexpr int kLeftCode = 75;
constexpr int kRightCode = 77;
constexpr int kEndCode = 79;
constexpr int kDownCode = 80;
constexpr int kPageDownCode = 81;
constexpr int kShiftF3Code = 86;

}  // namespace tarvelin
