// SPDX-License-Identifier: GPL-3.0-or-later
// The screen of the words to review: four words a page, the due words first,
// each with the recall predicted today, when it is next due, how often it was
// seen and missed, and all its meanings from the word bank.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/paths.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "console/text.h"
#include "results/word_export.h"
#include "results/words_to_review.h"
#include "wordbank/bank_files.h"
#include "wordbank/respelling.h"

namespace tarvelin {
namespace {

// The words-to-review colours.
constexpr ColourPair kHeadword{Yellow, Blue};  // a headword, and the export line
constexpr ColourPair kCounts{White, Blue};     // the counts, and the summary line
constexpr ColourPair kText{BrightWhite, Blue};
constexpr ColourPair kMeanings{LightCyan, Blue};
constexpr ColourPair kTitleBar{Yellow, Red};  // the title, and any trouble
constexpr ColourPair kKeyBar{Black, White};

constexpr int kWordsPerPage = 4;
constexpr int kFirstWordRow = 4;
constexpr int kRowsPerWord = 5;  // the meanings may take two
constexpr int kTextWidth = 76;
constexpr char kMiddleDot = '\xFA';

std::string CutToWidth(std::string text, size_t width) {
    // The dots count towards the width, which must not be below 3, because width - 3 is unsigned.
    if (text.size() > width) text = text.substr(0, width - 3) + "...";
    return text;
}

long BankEntries() {
    std::error_code failed;
    const auto bytes = std::filesystem::file_size(ResolvePath(kBankIndexName), failed);
    return failed ? 0 : static_cast<long>(bytes / kIndexRecordLength);
}

// The entry's meanings from the bank today; empty when the bank no longer holds
// the word at that record.
std::string Meanings(const RememberedWord& word) {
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
    std::string meanings;
    size_t start = 0;
    for (;;) {
        const size_t bar = definitions.find('|', start);
        const std::string meaning = Trimmed(std::string_view(definitions).substr(start, bar - start));
        // Apart by a sign no meaning holds: many hold "; " themselves.
        if (!meaning.empty()) meanings += (meanings.empty() ? "" : std::string(" ") + kMiddleDot + " ") + meaning;
        if (bar == std::string::npos) return meanings;
        start = bar + 1;
    }
}

std::string Times(int count) { return std::to_string(count) + (count == 1 ? " time" : " times"); }

std::string CountsLine(const RememberedWord& word) {
    return "seen " + Times(word.reviews) + ", missed " + std::to_string(word.lapses);
}

std::string RecallLine(const RememberedWord& word, long today) {
    const long days = DueDay(word) - today;
    const std::string due = days <= 0 ? "today" : days == 1 ? "tomorrow" : "in " + std::to_string(days) + " days";
    return "Recall today " + std::to_string(std::lround(RecallOn(word, today) * 100)) + " %  " + kMiddleDot +
           "  next due " + due + (word.missed ? "  " + std::string(1, kMiddleDot) + "  missed last time" : "");
}

void DrawWord(int row, const RememberedWord& word, long today) {
    const std::string counts = CountsLine(word);
    SetColour(kHeadword);
    PrintAt(row, 3, CutToWidth(word.headword, kTextWidth - counts.size() - 2));
    SetColour(kCounts);
    PrintAt(row, 79 - static_cast<int>(counts.size()), counts);
    SetColour(kText);
    PrintAt(row + 1, 5, RecallLine(word, today));
    const std::string meanings = Meanings(word);
    if (meanings.empty()) return;
    SetColour(kMeanings);
    std::string text = "Meanings:  " + meanings;
    const size_t width = kTextWidth - 2;
    if (text.size() > width) {
        // The second line starts at a word, under the first meaning.
        const size_t cut = text.rfind(' ', width);
        PrintAt(row + 2, 5, text.substr(0, cut));
        text = CutToWidth(std::string(11, ' ') + text.substr(cut + 1), width);
        ++row;
    }
    PrintAt(row + 2, 5, text);
}

struct ReviewView {
    std::vector<const RememberedWord*> words;
    MemoryCounts counts;
    long bankEntries = 0;
    long today = 0;
    std::string trouble;
    std::string exported;  // where the export went, or why it did not
};

// The words and the history into the program folder's exports: the place said
// on the screen.
std::string ExportForUser(const SessionState& session, long today) {
    const std::string date = DateText();  // mm-dd-yyyy
    const std::string iso = date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
    // By name: a scores that is a link leads back to the program folder it was found in.
    const ExportedFiles files =
        ExportUserFiles(ResolvePath("..") + "/exports", session.historyFileName, session.userName, iso, today);
    if (!files.problem.empty()) return "The export failed: " + files.problem + ".";
    const auto name = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
    // Both files have one name before their endings: "-words.txt" and "-history.csv".
    return "Exported to exports\\" + name(files.words) + ", -history.csv";
}

// F9: the page's words spoken, one after another, with the bank's stress.
// Without speech the line of the export says so, once a run.
void SpeakPage(SessionState& session, ReviewView& view, int page) {
    if (session.soundOff) return;
    if (SpeechMissing()) {
        if (TakeSpeechNotice(session)) view.exported = "Speech is not installed (libespeak-ng1).";
        return;
    }
    std::string words;
    const size_t first = static_cast<size_t>(page) * kWordsPerPage;
    for (size_t i = first; i < view.words.size() && i < first + kWordsPerPage; ++i) {
        words += SpokenHeadword(view.words[i]->headword) + ". ";
    }
    Speak(words);
}

std::string SummaryLine(const ReviewView& view) {
    const std::string dot = std::string(" ") + kMiddleDot + " ";
    return "Seen " + std::to_string(view.counts.seen) + " of " + std::to_string(view.bankEntries) + dot + "known " +
           std::to_string(view.counts.known) + dot + "due " + std::to_string(view.counts.due);
}

void DrawPage(const SessionState& session, const ReviewView& view, int page, int pages) {
    SetTextWindow(1, 25);
    SetColour(kText);
    ClearScreen();
    SetColour(kTitleBar);
    PrintAt(1, 1, std::string(80, ' '));
    PrintCentred(1, "Words To Review For " + session.userName);
    SetColour(kCounts);
    if (view.counts.seen > 0) PrintAt(2, 3, SummaryLine(view));
    if (pages > 1) {
        const std::string pageText = "page " + std::to_string(page + 1) + " of " + std::to_string(pages);
        PrintAt(2, 79 - static_cast<int>(pageText.size()), pageText);
    }
    const size_t count = view.words.size();
    if (count == 0) {
        SetColour(kText);
        PrintCentred(11, "No words to review yet.");
        PrintCentred(13, "Tarvelin remembers every word of your drills. A word comes here when");
        PrintCentred(14, "you miss it, and again when you are about to forget it.");
    }
    const size_t first = static_cast<size_t>(page) * kWordsPerPage;
    for (size_t i = first; i < count && i < first + kWordsPerPage; ++i) {
        DrawWord(kFirstWordRow + static_cast<int>(i - first) * kRowsPerWord, *view.words[i], view.today);
    }
    if (!view.trouble.empty()) {
        SetColour(kTitleBar);
        PrintCentred(24, " " + view.trouble + " ");
    }
    SetColour(kKeyBar);
    PrintAt(25, 1, std::string(80, ' '));
    const std::string exportKey = view.counts.seen > 0 ? "<X=Export>  " : "";
    PrintCentred(25, count == 0 ? exportKey + "<Enter or Esc=Back>"
                                : std::string("<PgUp PgDn ") + kUpArrow + " " + kDownArrow +
                                      "=Pages>  <R=Review Drill>  " + exportKey + "<Enter or Esc=Back>");
    if (!view.exported.empty()) {
        SetColour(kHeadword);
        PrintCentred(23, view.exported.substr(0, 78));
    }
    SetColour(kText);
    Locate(25, 1);
}

}  // namespace

bool HasWordsToReview(const SessionState& session) {
    const long today = TodayOnMachine();
    return !WordsToReviewOn(ReadUserMemory(session.historyFileName, today), today).empty();
}

ReviewChoice ShowWordsToReview(SessionState& session) {
    ReviewView view;
    view.today = TodayOnMachine();
    const WordMemory memory = ReadUserMemory(session.historyFileName, view.today);
    view.words = WordsToReviewOn(memory, view.today);
    view.counts = CountWords(memory, view.today);
    view.bankEntries = BankEntries();
    view.trouble = MemoryTroubleToTell(session, memory);
    const int pages = std::max(1, static_cast<int>((view.words.size() + kWordsPerPage - 1) / kWordsPerPage));
    int page = 0;
    SetCursor(CursorVisibility::Hidden);
    for (;;) {
        DrawPage(session, view, page, pages);
        for (;;) {
            const KeyPress key = WaitForKey();
            int next = page;
            if (key == Keys::Enter || key == Keys::Esc) {
                SetCursor(CursorVisibility::Visible);
                return ReviewChoice::Back;
            }
            if (key.IsLetter('x') && view.counts.seen > 0) {
                view.exported = ExportForUser(session, view.today);
                break;
            }
            if (key.IsLetter('r') && !view.words.empty()) {
                SetCursor(CursorVisibility::Visible);
                return ReviewChoice::ReviewDrill;
            }
            if (key == Keys::F9 && !view.words.empty()) {
                const std::string told = view.exported;
                SpeakPage(session, view, page);
                if (view.exported != told) break;
                continue;
            }
            if (key == Keys::Up || key == Keys::PgUp) next = std::max(0, page - 1);
            if (key == Keys::Down || key == Keys::PgDn) next = std::min(pages - 1, page + 1);
            if (next != page) {
                page = next;
                break;
            }
        }
    }
}

}  // namespace tarvelin
