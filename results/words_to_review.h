// SPDX-License-Identifier: GPL-3.0-or-later
// The user's words to review: every word missed in a drill (the time ran out,
// or a wrong choice came before the right one), kept beside the history file
// until it has been answered right at the first try in two later drills.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mainflow/session_state.h"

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

// Two drills that get a word right at the first try take it off the list.
constexpr int kRightsToLearn = 2;

// The file: one word a line, its fields separated by tabs, in the order of
// ReviewWord; lines end with CR LF as in the history file.
ReviewList ParseReviewList(std::string_view text);
std::string FormatReviewList(const std::vector<ReviewWord>& words);

// The answers of one drill, finished at `now` ("mm-dd-yyyy hh:mm"), on the list:
// a missed word goes to the top with its count raised and its rights cleared; a
// listed word right at the first try (and not missed in the drill) earns a right.
void ApplyDrillAnswers(std::vector<ReviewWord>& words, const std::vector<AnsweredWord>& answers,
                       const std::string& now);

// "Usr12345.PTS" keeps its words to review in "Usr12345.RVW".
std::string ReviewFileName(std::string_view historyFileName);
// A missing file is an empty list.
ReviewList ReadReviewList(std::string_view historyFileName);
// The lines for the user when the list is damaged or not ours; empty when it is sound.
std::string ReviewListTrouble(const ReviewList& list, std::string_view historyFileName);

// After a drill: its answers stored; a problem is told on the screen and
// waits for Enter. Nothing is shown when all is well.
void StoreWordsToReview(const SessionState& session, const DrillProgress& progress);
// Before a drill the user asked to be a review drill: its first questions get the
// listed words, newest first; the rest are drawn as always.
void PrepareReviewDrill(SessionState& session, DrillProgress& progress);

enum class ReviewChoice {
    Back,         // Enter or Esc
    ReviewDrill,  // R: the next drill asks these words first
};
// The words to review, page after page; the caller keeps its own screen. The
// bank is read with failures passed over; it returns with no error handler
// installed.
ReviewChoice ShowWordsToReview(const SessionState& session);

}  // namespace tarvelin
