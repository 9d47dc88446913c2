// SPDX-License-Identifier: GPL-3.0-or-later
// A test word's respelling, as the bank gives it after the headword
// ("ABATE (uh BATE)": syllables apart, the stressed one in capitals), turned
// into speech-engine phonemes, so that the word is spoken with the stress the
// bank gives instead of a guessed one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvelin {

// The respelling of a headword, or none where its brackets hold something
// else ("(Prefix)", "(Root from the Latin /terra )") or nothing.
std::optional<std::string> RespellingOf(std::string_view headword);

// The respelling as phonemes in the speech engine's ASCII notation, a stress
// mark before each stressed syllable: "uh BATE" gives "@b'eIt".
std::string RespellingPhonemes(std::string_view respelling);

// What the speech engine is given for a headword: its phonemes in [[ ]] where
// the bank respells it, else the word itself in small letters.
std::string SpokenHeadword(std::string_view headword);

}  // namespace tarvelin
