// SPDX-License-Identifier: GPL-3.0-or-later
// Pronunciations from the CMU pronouncing dictionary as Debian's festlex-cmu
// lays it out (one entry a line, syllables with their stress), turned into the
// bank's respelling: "KOH junt".
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace tarvelin {

// Where Debian puts the dictionary; TARVELIN_CMUDICT names another file.
std::filesystem::path PronouncingDictionaryPath();

// The respellings of `words` (lower case) that the dictionary at `path` has,
// keyed by the word as asked; empty where the file cannot be read.
std::map<std::string, std::string> LookUpPronunciations(const std::filesystem::path& path,
                                                        const std::set<std::string>& words);

// One dictionary entry's syllables, as in `(((k ow) 1) ((jh ax n t) 0))`, in
// the bank's respelling; empty when the text is not such a list.
std::string RespellSyllables(std::string_view syllables);

}  // namespace tarvelin
