// SPDX-License-Identifier: GPL-3.0-or-later
// The meanings come from the builders' own lists, so the export needs no bank
// on the disk and works from the command line too.
#include "results/word_export.h"

#include <sys/stat.h>

#include <cctype>
#include <map>
#include <set>

#include "console/text.h"
#include "results/csv_text.h"
#include "results/history_text.h"
#include "results/user_files.h"
#include "wordbank/source_rows.h"
#include "wordbank/word_lists.h"
#include "wordlists/code_page.h"

namespace tarvelin {
namespace {

// Turns a user's remembered words into tab-separated flashcard text and the drill history into
// CSV, and writes both into one folder. ExportUserFiles drives the work: it makes the folder,
// builds the shared base name, reads the memory, writes the words and then, only if that went
// well, the history. Each word becomes a line by looking up its headword in a map filled from the
// two source lists on first use and kept for the rest of the run. A headword that comes twice
// keeps its first definitions, since emplace does not replace.
const std::map<std::string, std::string>& BankMeanings() {
    static const std::map<std::string, std::string> meanings = [] {
        std::map<std::string, std::string> byHeadword;
        for (const std::string_view list : {TestWordList(), WordPartList()}) {
            SourceListReader reader{list};
            for (SourceRow row = ReadSourceRow(reader); !row.headword.empty(); row = ReadSourceRow(reader)) {
                byHeadword.emplace(row.headword, row.definitions);
            }
        }
        return byHeadword;
    }();
    return meanings;
}

// A field of the flashcard file holds no tab or line end.
std::string FieldText(std::string_view cp437) {
    std::string text = FromCodePage437(cp437);
    for (char& c : text) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

std::string FlashcardLine(const RememberedWord& word) {
    // "ABATE (uh BATE)": the word, and in parentheses how it is said.
    const size_t open = word.headword.find(" (");
    // Without " (" the position is npos, so the whole headword becomes the front and the
    // pronunciation stays empty.
    const std::string front = Trimmed(word.headword.substr(0, open));
    std::string said;
    if (open != std::string::npos) {
        // The last closing parenthesis counts, so inner ones stay. In "ABATE (uh BATE)" open is 5
        // and close is 14: 7 characters from position 7 give "uh BATE".
        const size_t close = word.headword.rfind(')');
        said =
            Trimmed(word.headword.substr(open + 2, close == std::string::npos ? std::string::npos : close - open - 2));
    }
    std::string back;
    // The key is the full headword with its pronunciation, not the trimmed front; a word not in
    // the lists gets an empty back.
    const auto found = BankMeanings().find(word.headword);
    const std::string definitions = found != BankMeanings().end() ? found->second : std::string();
    // Counts bars, not meanings: the break comes before the increment, so "a|b" ends with 1 and a
    // text without a bar with 0.
    size_t meanings = 0;
    for (size_t start = 0;; ++meanings) {
        const size_t bar = definitions.find('|', start);
        const std::string meaning = Trimmed(std::string_view(definitions).substr(start, bar - start));
        if (!meaning.empty()) back += (back.empty() ? "" : " | ") + meaning;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // A lone meaning with a semicolon keeps a bar, so that it is read back as one meaning.
    if (meanings == 0 && back.find(';') != std::string::npos) back += " |";
    return FieldText(front) + "\t" + FieldText(back) + "\t" + FieldText(said) + "\t" + std::to_string(word.lapses) +
           "\n";
}

// Makes one level only, so the parent must exist; an existing path that is no folder is refused.
bool MakeFolder(const std::string& folder) {
    struct stat status {};
    if (stat(folder.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
    return mkdir(folder.c_str(), 0777) == 0;
}

}  // namespace

std::string WordsForFlashcards(const WordMemory& memory, long today) {
    std::string text = "#separator:tab\n#html:false\n#columns:Front\tBack\tPronunciation\tMissed\n";
    std::set<long> written;
    for (const RememberedWord* word : WordsToReviewOn(memory, today)) {
        text += FlashcardLine(*word);
        written.insert(word->record);
    }
    for (const RememberedWord& word : memory.words) {
        // The insert fails for a record the review words have already written, so each record gets
        // one line.
        if (written.insert(word.record).second) text += FlashcardLine(word);
    }
    return text;
}

std::string HistoryAsCsv(std::string_view historyText) {
    std::string csv =
        CsvRow({"date", "time", "words", "choices", "reading speed", "perfect score", "score", "percentage"});
    for (const StoredDrill& drill : ReadHistoryText(historyText).drills) {
        const long percent = DrillPercentage(drill);
        // A negative percentage means there is none to show, and its cell stays empty.
        csv += CsvRow({IsoDate(drill.date), drill.time, std::to_string(drill.words), std::to_string(drill.choices),
                       std::to_string(drill.readingSpeedWpm), std::to_string(drill.perfectScore),
                       std::to_string(drill.score), percent < 0 ? "" : std::to_string(percent)});
    }
    return csv;
}

std::string ExportBaseName(std::string_view userName, std::string_view isoDate) {
    std::string name;
    // One character gives one character: "ANN LEE" becomes "ANN_LEE". The cast is needed because
    // isalnum is undefined for negative values.
    for (const char c : userName) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    if (name.empty()) name = "NO_NAME";
    return name + "-" + std::string(isoDate);
}

ExportedFiles ExportUserFiles(const std::string& folder, const std::string& historyFileName, std::string_view userName,
                              std::string_view isoDate, long today) {
    ExportedFiles files;
    if (!MakeFolder(folder)) {
        files.problem = "the folder " + folder + " cannot be made";
        return files;
    }
    const std::string base = folder + "/" + ExportBaseName(userName, isoDate);
    // Both names are set before anything is written, so they are filled even when a write fails;
    // only `problem` tells success.
    files.words = base + "-words.txt";
    files.history = base + "-history.csv";
    const WordMemory memory = ReadUserMemory(historyFileName, today);
    files.problem = ReplaceWholeFile(files.words, WordsForFlashcards(memory, today));
    if (files.problem.empty()) {
        // A history that cannot be read counts as empty text.
        files.problem = ReplaceWholeFile(files.history, HistoryAsCsv(ReadWholeFile(historyFileName).value_or("")));
    }
    return files;
}

}  // namespace tarvelin
