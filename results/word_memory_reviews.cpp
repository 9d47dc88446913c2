// SPDX-License-Identifier: GPL-3.0-or-later
// A drill's questions as reviews of their words, the memory changed by them,
// and what the memory says about today.
#include <algorithm>
#include <cmath>
#include <map>

#include "results/word_memory.h"

namespace tarvelin {

// Reduces a drill's answers to one review a word, applies such reviews to the memory, and tells
// which words are due on a given day. ApplyReviews takes the list ReviewsOfDrill makes and finds
// words by binary search, so memory.words must be sorted by record; its insertions keep that
// order. The views change nothing, and both the review list and the counts decide by IsDue.
// WordsToReviewOn returns pointers into memory.words, which hold only until that vector is changed
// or destroyed.
std::vector<WordReview> ReviewsOfDrill(const std::vector<AnsweredWord>& answers) {
    std::vector<WordReview> reviews;
    std::map<long, size_t> reviewOf;
    for (const AnsweredWord& answer : answers) {
        if (answer.record < 1) continue;
        // Stores the index the new review is about to get; an index stays good when push_back
        // moves the vector.
        const auto [at, isNew] = reviewOf.try_emplace(answer.record, reviews.size());
        if (isNew) {
            // The first time the word is asked is the one that tells how well it was known.
            reviews.push_back({answer.record, answer.headword, answer.missed ? Grade::Again : Grade::Good,
                               answer.secondsUsed, answer.secondsAllowed});
        } else if (answer.missed) {
            // Only the grade changes: a word right at first and missed later is Again, with the
            // seconds of its first question.
            reviews[at->second].grade = Grade::Again;
        }
    }
    return reviews;
}

void ApplyReviews(WordMemory& memory, const std::vector<WordReview>& reviews, long today) {
    auto& words = memory.words;
    for (const WordReview& review : reviews) {
        auto at = std::lower_bound(words.begin(), words.end(), review.record,
                                   [](const RememberedWord& w, long record) { return w.record < record; });
        if (at == words.end() || at->record != review.record) {
            RememberedWord met;
            met.record = review.record;
            met.state = FirstMemoryState(review.grade);
            // Inserting can move the whole vector, so the iterator must be taken anew.
            at = words.insert(at, std::move(met));
        } else {
            // Needs the old lastReviewDay, so it must run before that is set to today below.
            at->state = NextMemoryState(at->state, static_cast<double>(today - at->lastReviewDay), review.grade);
        }
        if (!review.headword.empty()) at->headword = review.headword;
        // ParseLine refuses an empty headword, so a nameless word could not be read back.
        if (at->headword.empty()) at->headword = "#" + std::to_string(review.record);
        at->lastReviewDay = today;
        // A new word starts at 0 and so gets 1, the least ParseLine accepts; lapses never grow
        // without reviews.
        ++at->reviews;
        if (review.grade == Grade::Again) ++at->lapses;
        at->missed = review.grade == Grade::Again;
        at->lastSecondsUsed = review.secondsUsed;
        at->lastSecondsAllowed = review.secondsAllowed;
    }
}

double RecallOn(const RememberedWord& word, long today) {
    return PredictedRecall(word.state, static_cast<double>(today - word.lastReviewDay));
}

// With stability 3.7 and a last review on day 100 the word is due on day 104. Stability 3.0 gives
// 104 too, since after exactly 3 days the recall is still 90 %.
long DueDay(const RememberedWord& word) {
    // The recall falls below 90 % on the first whole day past the stability.
    return word.lastReviewDay + static_cast<long>(std::floor(word.state.stability)) + 1;
}

bool IsDue(const RememberedWord& word, long today) { return today >= DueDay(word); }

std::vector<const RememberedWord*> WordsToReviewOn(const WordMemory& memory, long today) {
    std::vector<const RememberedWord*> due;
    std::vector<const RememberedWord*> missed;
    for (const RememberedWord& word : memory.words) {
        // A word both due and missed goes among the due ones only, so none is listed twice.
        if (IsDue(word, today)) {
            due.push_back(&word);
        } else if (word.missed) {
            missed.push_back(&word);
        }
    }
    // Words due on the same day are ordered by the lower recall first.
    std::stable_sort(due.begin(), due.end(), [today](const RememberedWord* a, const RememberedWord* b) {
        if (DueDay(*a) != DueDay(*b)) return DueDay(*a) < DueDay(*b);
        return RecallOn(*a, today) < RecallOn(*b, today);
    });
    // The last review of a missed word is its miss, so the newest misses come first; equal days
    // keep record order.
    std::stable_sort(missed.begin(), missed.end(), [](const RememberedWord* a, const RememberedWord* b) {
        return a->lastReviewDay > b->lastReviewDay;
    });
    due.insert(due.end(), missed.begin(), missed.end());
    return due;
}

MemoryCounts CountWords(const WordMemory& memory, long today) {
    MemoryCounts counts;
    for (const RememberedWord& word : memory.words) {
        ++counts.seen;
        if (word.state.stability >= kKnownStability) ++counts.known;
        // The counts overlap: a word can be both known and due.
        if (IsDue(word, today)) ++counts.due;
    }
    return counts;
}

}  // namespace tarvelin
