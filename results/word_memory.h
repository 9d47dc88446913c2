// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of a user's words: every word met in a drill, with its FSRS state,
// kept in a file of its own beside the history file ("Usr12345.MEM"). The words
// to review are a view of it: those missed and not yet recalled again, and
// those whose predicted recall today is below 90 % (due).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mainflow/session_state.h"
#include "results/fsrs.h"

namespace tarvelin {

struct RememberedWord {
    long record = 0;       // the entry's bank record number
    std::string headword;  // with its pronunciation, as the bank has it
    MemoryState state;
    long lastReviewDay = 0;  // a day number (DayNumber) of the user's calendar
    int reviews = 0;
    int lapses = 0;              // reviews graded Again
    bool missed = false;         // the last review was Again
    int lastSecondsUsed = 0;     // of the last review
    int lastSecondsAllowed = 0;  // 0: no limit
};

struct WordMemory {
    std::vector<RememberedWord> words;    // by record number, each record once
    std::vector<std::string> unreadable;  // the lines left out of `words`, as they stand: written back after them
    bool foreign = false;                 // not a memory of ours: told, and never written over
};

// One question of a finished drill as a review of its word.
struct WordReview {
    long record = 0;
    std::string headword;
    Grade grade = Grade::Good;
    int secondsUsed = 0;
    int secondsAllowed = 0;  // 0: no limit
};

// A word of stability 21 days or more counts as known.
constexpr double kKnownStability = 21;

// ---- days --------------------------------------------------------------------------

// "mm-dd-yyyy" as a count of days (1 for 01-01-1970's next day, and so on); -1
// when it is not such a date.
long DayNumber(std::string_view dateText);
// The machine's date as a day number.
long TodayOnMachine();

// ---- the file ----------------------------------------------------------------------

// "Usr12345.PTS" keeps its memory in "Usr12345.MEM".
std::string MemoryFileName(std::string_view historyFileName);
// One word a line, its fields separated by tabs, lines ending in CR LF: record,
// headword, stability, difficulty, last review "mm-dd-yyyy", reviews, lapses,
// last grade ("again" or "good"), the last review's seconds used and allowed.
WordMemory ParseWordMemory(std::string_view text);
std::string FormatWordMemory(const WordMemory& memory);
// A missing file is an empty memory.
WordMemory ReadWordMemory(const std::string& fileName);
// Written whole (a scratch file and a rename, never through a link); empty when
// done, else what went wrong, for the user. A foreign memory is never written.
std::string WriteWordMemory(const std::string& fileName, const WordMemory& memory);
// The line for the user when the memory is damaged or not ours; empty when sound.
std::string WordMemoryTrouble(const WordMemory& memory, const std::string& fileName);

// The user's memory: the file beside the history file, or, while there is none
// yet, the old list of words to review taken in (its words due now).
WordMemory ReadUserMemory(std::string_view historyFileName, long today);

// ---- a drill's reviews -------------------------------------------------------------

// One review a word, in the order first asked: Again when any question of the
// word had a wrong try or a time-out, else Good.
std::vector<WordReview> ReviewsOfDrill(const std::vector<AnsweredWord>& answers);
// The reviews made on day `today`: each word's state follows FSRS-6; a word met
// for the first time is added.
void ApplyReviews(WordMemory& memory, const std::vector<WordReview>& reviews, long today);

// ---- views -------------------------------------------------------------------------

// The recall predicted for `today` (a clock set back counts as no time passed).
double RecallOn(const RememberedWord& word, long today);
// The first day whose predicted recall is below 90 %.
long DueDay(const RememberedWord& word);
bool IsDue(const RememberedWord& word, long today);
// Due words first, the most overdue first; then the missed words not due.
std::vector<const RememberedWord*> WordsToReviewOn(const WordMemory& memory, long today);

struct MemoryCounts {
    int seen = 0;   // words in the memory
    int known = 0;  // stability kKnownStability days or more
    int due = 0;    // predicted recall below 90 % today
};
MemoryCounts CountWords(const WordMemory& memory, long today);

}  // namespace tarvelin
