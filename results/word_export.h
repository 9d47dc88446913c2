// SPDX-License-Identifier: GPL-3.0-or-later
// A user's words and history taken out for other programs: the words of the
// memory as a flashcard import (tab-separated, with the header lines such
// programs read), the drills of the history file as CSV. Both in UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "results/word_memory.h"

namespace tarvelin {

// The words to review first (as the review screen has them), then the rest of
// the memory: the word, its meanings from the bank separated by " | ", its
// pronunciation (or kind, for a word part), how often it was missed.
std::string WordsForFlashcards(const WordMemory& memory, long today);

// One row per drill: date, time, words, choices, reading speed, perfect score,
// score, percentage; the drills up to a line that cannot be read.
std::string HistoryAsCsv(std::string_view historyText);

// "ANN_LEE-2026-03-15": the user's name as a file name holds it, and the date.
std::string ExportBaseName(std::string_view userName, std::string_view isoDate);

// Both files for the user into `folder` (made when missing): NAME-DATE-words.txt
// and NAME-DATE-history.csv. Empty when done, else what went wrong.
struct ExportedFiles {
    std::string words;
    std::string history;
    std::string problem;
};
ExportedFiles ExportUserFiles(const std::string& folder, const std::string& historyFileName, std::string_view userName,
                              std::string_view isoDate, long today);

}  // namespace tarvelin
