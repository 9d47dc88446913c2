// SPDX-License-Identifier: GPL-3.0-or-later
// The user's words to review, a view of the memory of their words
// (word_memory.h): the words due today and those missed and not yet recalled
// again. The list of an older version (missed words only, kept until answered
// right at the first try in two later drills) is read once, into the memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mainflow/session_state.h"
#include "results/word_memory.h"

namespace tarvelin {

struct ReviewWord {
    long record = 0;  // the entry's bank record number
    int timesMissed = 0;
    int firstTryRights = 0;    // drills since the last miss that got it right at once
    std::string missedWhen;    // "mm-dd-yyyy hh:mm" of the last miss
    std::string headword;      // with its pronunciation, as the bank has it
    std::string meaningAsked;  // the meaning that was right when it was last missed
};

struct ReviewList {
    std::vector<ReviewWord> words;  // newest miss first
    int unreadableLines = 0;        // left out
    bool foreign = false;           // not a list of ours: told, and never written over
};

// Two drills that got a word right at the first try took it off the old list.
constexpr int kRightsToLearn = 2;

// The old file: one word a line, its fields separated by tabs, in the order of
// ReviewWord; lines end with CR LF as in the history file.
ReviewList ParseReviewList(std::string_view text);

// "Usr12345.PTS" keeps its words to review in "Usr12345.RVW".
std::string ReviewFileName(std::string_view historyFileName);
// A missing file is an empty list.
ReviewList ReadReviewList(std::string_view historyFileName);

// After a drill: each of its words reviewed in the memory; a problem is told on
// the screen and waits for Enter (damaged lines once a run). Nothing is shown
// when all is well. A memory that cannot be written keeps the drill's answers
// on the bank's words in the session, applied (on their own day) with the
// next write.
void StoreWordsToReview(SessionState& session, const DrillProgress& progress);
// The reviews kept because their memory could not be written, written now
// without a word on the screen; those that still cannot be stay kept.
void StoreUnstoredReviews(SessionState& session);

// The memory of the user's word list in use ("Usr12345-Class.MEM" for the
// list Class), its words numbered as the list in use numbers them.
std::string ListMemoryFileName(std::string_view historyFileName, const std::string& listName);
WordMemory ReadListMemory(const SessionState& session);
// A drill's answers on the list's words reviewed in its memory; the trouble to
// tell, if any.
std::string StoreListWordsReviewed(SessionState& session, const std::vector<AnsweredWord>& answers, long today);
// Before a drill the user asked to be a review drill: its first questions get the
// words to review, due words first and the most overdue first, each once; the
// rest are drawn as always.
void PrepareReviewDrill(SessionState& session, DrillProgress& progress);

enum class ReviewChoice {
    Back,         // Enter or Esc
    ReviewDrill,  // R: the next drill asks these words first
};
// The words to review, page after page; the caller keeps its own screen. The
// bank is read with failures passed over; it returns with no error handler
// installed.
ReviewChoice ShowWordsToReview(SessionState& session);
// Whether that screen would list any word today.
bool HasWordsToReview(const SessionState& session);
// The memory's trouble for the user, if any: a foreign file every time, damaged
// lines once a run.
std::string MemoryTroubleToTell(SessionState& session, const WordMemory& memory);

}  // namespace tarvelin
