// SPDX-License-Identifier: GPL-3.0-or-later
// A word list of the user's own: read from its file in one of the accepted
// forms, bare words filled from the dictionaries installed, and turned into
// entries of the bank's own format. Bad lines are told with their line number
// and left out; the file itself is never written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "wordbank/bank_files.h"

namespace tarvelin {

struct WordNet;

// The bank's limits, which a list's entries keep so that they show as the
// bank's do.
constexpr size_t kListWordWidth = 40;
constexpr size_t kListMeaningWidth = 60;
constexpr size_t kListPronunciationWidth = 30;
constexpr size_t kMeaningsFilled = 6;     // from the dictionary
constexpr size_t kMeaningsAccepted = 10;  // the question's meaning table
// Far beyond any list of words (100,000 lines are about 5 MB).
constexpr uintmax_t kLargestListBytes = 32u << 20;

struct ListFault {
    int line = 0;
    std::string reason;
};

struct WordList {
    std::string name;
    std::vector<WordEntry> entries;  // headword "WORD (respelling)", meanings joined by "|"
    std::vector<ListFault> faults;   // the lines left out, in order
    std::string refusal;             // why nothing of the file could be taken; empty when it could
    std::string form;                // how the file was read, for the log
};

// The dictionaries a bare word is filled from; either may be missing. WordNet
// is given open, or as its folder, opened only when a word needs it.
struct ListDictionaries {
    const WordNet* wordNet = nullptr;
    std::filesystem::path wordNetFolder;
    std::filesystem::path pronouncing;  // the CMU dictionary's file; empty for none
};

// The dictionaries of this machine, where they are installed.
ListDictionaries InstalledDictionaries();

// The list named `name` from the bytes of its file.
WordList ReadWordList(std::string_view name, std::string_view bytes, const ListDictionaries& dictionaries);

// The list in `file` (named by the file's name without its extension). A file
// that is too large is refused without being read.
WordList LoadWordList(const std::filesystem::path& file, const ListDictionaries& dictionaries);

// The account written to lists/NAME.log, in UTF-8.
std::string WordListLog(const WordList& list);

}  // namespace tarvelin
