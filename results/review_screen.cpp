// SPDX-License-Identifier: GPL-3.0-or-later
// The screen of the words to review: five words a page, newest miss first, each
// with the meaning that was asked and its other meanings from the word bank.
#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/screen_kit.h"
#include "results/words_to_review.h"
#include "wordbank/bank_files.h"

namespace tarvelin {
namespace {

constexpr int kWordsPerPage = 5;
constexpr int kFirstWordRow = 4;
constexpr int kRowsPerWord = 4;
constexpr int kTextWidth = 76;
constexpr int kEscCode = 27;

std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string CutToWidth(std::string text, size_t width) {
    if (text.size() > width) text = text.substr(0, width - 3) + "...";
    return text;
}

// The entry's meanings from the bank other than the one asked; empty when the
// bank no longer holds the word at that record.
std::string OtherMeanings(const ReviewWord& word) {
    OnError([](int) { return ResumeNext(); });
    const BankIndexRecord index = ReadIndexRecord(word.record);
    std::string headword;
    std::string definitions;
    if (index.headStart > 0 && index.defStart > 0) {
        const int channel = FreeChannel();
        OpenFile(kBankTextName, FileMode::Binary, channel);
        headword = ReadBankText(channel, index.headStart, index.headLength);
        definitions = ReadBankText(channel, index.defStart, index.defLength);
        CloseFile(channel);
    }
    OnError(nullptr);
    if (Trimmed(headword) != Trimmed(word.headword)) return {};
    const std::string asked = Trimmed(word.meaningAsked);
    std::string others;
    size_t start = 0;
    for (;;) {
        const size_t bar = definitions.find('|', start);
        const std::string meaning = Trimmed(std::string_view(definitions).substr(start, bar - start));
        if (!meaning.empty() && meaning != asked) others += (others.empty() ? "" : "; ") + meaning;
        if (bar == std::string::npos) return others;
        start = bar + 1;
    }
}

std::string MissedLine(const ReviewWord& word) {
    std::string line = "missed " + std::to_string(word.timesMissed) + (word.timesMissed == 1 ? " time" : " times");
    line += ", last " + word.missedWhen.substr(0, 6) + word.missedWhen.substr(8, 2);
    if (word.firstTryRights > 0) line += ", right once since";
    return line;
}

void DrawWord(int row, const ReviewWord& word) {
    const std::string missed = MissedLine(word);
    SetColour(14, 1);
    PrintAt(row, 3, CutToWidth(word.headword, kTextWidth - missed.size() - 2));
    SetColour(7, 1);
    PrintAt(row, 79 - static_cast<int>(missed.size()), missed);
    SetColour(15, 1);
    PrintAt(row + 1, 5, CutToWidth("Asked:  " + word.meaningAsked, kTextWidth - 2));
    const std::string others = OtherMeanings(word);
    if (!others.empty()) {
        SetColour(11, 1);
        PrintAt(row + 2, 5, CutToWidth("Also:   " + others, kTextWidth - 2));
    }
}

void DrawPage(const SessionState& session, const ReviewList& list, int page, int pages) {
    SetTextWindow(1, 25);
    SetColour(15, 1);
    ClearScreen();
    SetColour(14, 4);
    PrintAt(1, 1, std::string(80, ' '));
    PrintCentred(1, "Words To Review For " + session.userName);
    SetColour(7, 1);
    const size_t count = list.words.size();
    if (count > 0) {
        PrintAt(2, 3,
                count == 1 ? "1 word, the newest miss first" : std::to_string(count) + " words, the newest miss first");
    }
    if (pages > 1) {
        const std::string pageText = "page " + std::to_string(page + 1) + " of " + std::to_string(pages);
        PrintAt(2, 79 - static_cast<int>(pageText.size()), pageText);
    }
    if (count == 0) {
        SetColour(15, 1);
        PrintCentred(11, "No words to review yet.");
        PrintCentred(13, "Words you miss in a drill are kept here until you have");
        PrintCentred(14, "answered each one right at the first try in two later drills.");
    }
    const size_t first = static_cast<size_t>(page) * kWordsPerPage;
    for (size_t i = first; i < count && i < first + kWordsPerPage; ++i) {
        DrawWord(kFirstWordRow + static_cast<int>(i - first) * kRowsPerWord, list.words[i]);
    }
    const std::string trouble = ReviewListTrouble(list, session.historyFileName);
    if (!trouble.empty()) {
        SetColour(14, 4);
        PrintCentred(24, " " + trouble + " ");
    }
    SetColour(0, 7);
    PrintAt(25, 1, std::string(80, ' '));
    PrintCentred(25, count == 0 ? "<Enter or Esc=Back>"
                                : std::string("<PgUp PgDn \x18 \x19=Pages>  <R=Review Drill>  <Enter or Esc=Back>"));
    SetColour(15, 1);
    Locate(25, 1);
}

}  // namespace

ReviewChoice ShowWordsToReview(const SessionState& session) {
    const ReviewList list = ReadReviewList(session.historyFileName);
    const int pages = std::max(1, static_cast<int>((list.words.size() + kWordsPerPage - 1) / kWordsPerPage));
    int page = 0;
    SetCursor(CursorVisibility::Hidden);
    for (;;) {
        DrawPage(session, list, page, pages);
        for (;;) {
            const std::string key = WaitForKey();
            const int code = static_cast<unsigned char>(key.back());
            const bool extended = key.size() == 2;
            int next = page;
            if (!extended && (code == kEnterCode || code == kEscCode)) {
                SetCursor(CursorVisibility::Visible);
                return ReviewChoice::Back;
            }
            if (!extended && (code == 'r' || code == 'R') && !list.words.empty()) {
                SetCursor(CursorVisibility::Visible);
                return ReviewChoice::ReviewDrill;
            }
            if (extended && (code == kUpCode || code == kPageUpCode)) next = std::max(0, page - 1);
            if (extended && (code == kDownCode || code == kPageDownCode)) next = std::min(pages - 1, page + 1);
            if (next != page) {
                page = next;
                break;
            }
        }
    }
}

}  // namespace tarvelin
