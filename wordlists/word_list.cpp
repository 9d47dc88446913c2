// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a list: the header lines a flashcard export starts with, the form of
// the lines (detected once per file), each line's fields checked and turned into
// the machine's code page, then the bare words filled from the dictionaries in
// one pass over each.
#include "wordlists/word_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

#include "console/text.h"
#include "wordlists/code_page.h"
#include "wordlists/html_text.h"
#include "wordlists/pronouncing.h"
#include "wordlists/wordnet.h"

namespace tarvelin {
namespace {

// A quoted field may run over a few lines (a flashcard's back with line
// breaks); an unclosed quote must not swallow the rest of the file.
constexpr size_t kLinesOfAQuotedField = 20;
// The lines that decide the form of a file without headers.
constexpr size_t kLinesThatDecide = 200;

struct Header {
    // When this stays 0, ListReader::Read calls DetectSeparator to decide the form.
    char separator = 0;  // 0: not given
    bool html = false;
    std::string columns;            // the #columns line as it stands
    std::set<size_t> otherColumns;  // 0-based columns that hold no field of ours (deck, note type, tags)
};

struct Columns {
    size_t word = 0;
    size_t meanings = 1;
    // An index beyond a record's fields is allowed, since Field gives an empty string for it;
    // SIZE_MAX stands for no such column.
    size_t pronunciation = 2;
};

// An entry as read, before the dictionaries fill what it lacks.
struct StagedEntry {
    // The line on which the record starts, counted from 1; Finish still needs it to report a word
    // without a meaning.
    int line = 0;
    std::string word;      // code page 437
    // The dictionary lookups take this UTF-8 form, while the checks on width and the headword use
    // the code page form.
    std::string wordText;  // as in the file, for the dictionaries
    std::vector<std::string> meanings;
    std::string pronunciation;
    std::string partOfSpeech;
};

// What a list's fields and lines may have around them.
constexpr std::string_view kBlanks = " \t";

std::optional<char> SeparatorNamed(std::string_view name) {
    const std::string lowered = Lowered(Trimmed(name, kBlanks));
    if (lowered == "tab" || lowered == "\t") return '\t';
    if (lowered == "comma" || lowered == ",") return ',';
    if (lowered == "semicolon" || lowered == ";") return ';';
    if (lowered == "pipe" || lowered == "|") return '|';
    if (lowered == "space" || lowered == " ") return ' ';
    return std::nullopt;
}

// "#key:value" at the head of a file; false for a line that is no header.
bool ReadHeaderLine(std::string_view line, Header& header) {
    if (line.empty() || line[0] != '#') return false;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return true;  // a comment
    const std::string key = Lowered(Trimmed(line.substr(1, colon - 1), kBlanks));
    const std::string_view value = line.substr(colon + 1);
    if (key == "separator") {
        // A name that SeparatorNamed does not know becomes 0, so the form is detected as if the
        // header were absent.
        header.separator = SeparatorNamed(value).value_or(0);
    } else if (key == "html") {
        header.html = Lowered(Trimmed(value, kBlanks)) == "true";
    } else if (key == "columns") {
        header.columns = std::string(value);
    } else if (key.size() > 7 && key.ends_with(" column")) {
        const int column = std::atoi(std::string(value).c_str());
        // The file counts columns from 1, so "#tags column:3" stores 2. atoi gives 0 for text that
        // is no number, and such a value is ignored.
        if (column > 0) header.otherColumns.insert(static_cast<size_t>(column - 1));
    }
    return true;
}

// Empty lines are kept, so that an index plus 1 is the line number in the file. The result points
// into `text`, which must outlive it.
std::vector<std::string_view> PhysicalLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The fields of the record that starts at lines[at]; `at` moves past its last
// line. Nothing, with `at` one line on, for a quote that is not closed.
std::optional<std::vector<std::string>> SplitRecord(const std::vector<std::string_view>& lines, size_t& at,
                                                    char separator) {
    std::vector<std::string> fields(1);
    // The scan runs on its own line index and leaves `at` alone until the outcome is known, so a
    // failure can go back to the line after the record's first one.
    size_t line = at;
    size_t pos = 0;
    bool quoted = false;
    bool fieldStart = true;
    for (;;) {
        const std::string_view text = lines[line];
        if (pos >= text.size()) {
            // Outside quotes the end of the line ends the record.
            if (!quoted) break;
            // The field goes on on the next line.
            if (line + 1 >= lines.size() || line + 1 - at >= kLinesOfAQuotedField) {
                // A record may cover at most 20 lines, from `at` to `at` + 19. Moving on by one
                // line only lets the lines swallowed by the open quote be read again as records of
                // their own.
                ++at;
                return std::nullopt;
            }
            // PhysicalLines took the line feed away; it is put back here because Stage turns it
            // into a semicolon or a blank.
            fields.back() += '\n';
            ++line;
            pos = 0;
            continue;
        }
        const char c = text[pos];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: "a ""b"" c" gives a "b" c. This has to
            // be tested before the single quote that closes the field.
            if (c == '"' && pos + 1 < text.size() && text[pos + 1] == '"') {
                fields.back() += '"';
                pos += 2;
            } else if (c == '"') {
                // Text between the closing quote and the next separator is still added to the
                // field.
                quoted = false;
                ++pos;
            } else {
                fields.back() += c;
                ++pos;
            }
            continue;
        }
        if (c == separator) {
            fields.emplace_back();
            // Only the start of a field lets a quote open a quoted one; in the middle, as in 5"
            // nail, it is an ordinary character.
            fieldStart = true;
            ++pos;
            continue;
        }
        if (c == '"' && fieldStart && Trimmed(fields.back(), kBlanks).empty()) {
            fields.back().clear();
            quoted = true;
            fieldStart = false;
            ++pos;
            continue;
        }
        fieldStart = false;
        fields.back() += c;
        ++pos;
    }
    at = line + 1;
    return fields;
}

// The form of a file whose headers name no separator: tabs anywhere in its
// first lines, else commas or semicolons on most of them, else a word a line.
char DetectSeparator(const std::vector<std::string_view>& lines, size_t first) {
    size_t seen = 0, commas = 0, semicolons = 0;
    for (size_t i = first; i < lines.size() && seen < kLinesThatDecide; ++i) {
        const std::string_view line = lines[i];
        if (Trimmed(line, kBlanks).empty() || line[0] == '#') continue;
        ++seen;
        // One tab settles it, because words and meanings seldom hold one, whereas commas and
        // semicolons are common inside a meaning and have to be counted.
        if (line.find('\t') != std::string_view::npos) return '\t';
        if (line.find(',') != std::string_view::npos) ++commas;
        if (line.find(';') != std::string_view::npos) ++semicolons;
    }
    const size_t most = std::max(commas, semicolons);
    // At least half of the lines seen must have the mark: with 10 lines, 5 that hold a comma are
    // enough, while 4 make it a file of one word a line.
    if (seen == 0 || most * 2 < seen) return 0;
    // A tie goes to the comma, since meanings themselves are parted by semicolons.
    return commas >= semicolons ? ',' : ';';
}

std::string FormName(char separator) {
    switch (separator) {
        case '\t': return "tab-separated";
        case ',': return "comma-separated";
        case ';': return "semicolon-separated";
        case '|': return "separated by |";
        case ' ': return "separated by blanks";
        default: return "one word a line";
    }
}

// The fields named by a #columns line; the rest keep their places.
Columns ColumnsOf(const Header& header, char separator) {
    Columns columns;
    std::vector<size_t> ours;
    if (!header.columns.empty()) {
        size_t index = 0, start = 0;
        const std::string& names = header.columns;
        std::optional<size_t> word, meanings, pronunciation;
        for (;;) {
            // The names are parted by the file's own separator, or by tabs when the file has one
            // word a line.
            const size_t end = std::min(names.find(separator == 0 ? '\t' : separator, start), names.size());
            const std::string name = Lowered(Trimmed(std::string_view(names).substr(start, end - start), kBlanks));
            // The first column with a fitting name wins; later ones are ignored.
            if (!word && (name == "front" || name == "word" || name == "term")) word = index;
            if (!meanings && (name == "back" || name == "meaning" || name == "meanings" || name == "definition"))
                meanings = index;
            if (!pronunciation && name == "pronunciation") pronunciation = index;
            if (end >= names.size()) break;
            start = end + 1;
            ++index;
        }
        // Names are used only when they give both the word and the meanings; otherwise the places
        // below decide.
        if (word && meanings) {
            columns.word = *word;
            columns.meanings = *meanings;
            // Falling back on the default third column could take an unrelated column for the
            // pronunciation, so an unnamed one is set out of reach instead.
            columns.pronunciation = pronunciation.value_or(SIZE_MAX);
            return columns;
        }
    }
    // Without names, the first columns that are no deck, note type or tags.
    for (size_t i = 0; ours.size() < 3 && i < 64; ++i) {
        // With a deck in column 1 and a note type in column 2, `otherColumns` holds 0 and 1, and
        // the word, meanings and pronunciation are taken from indexes 2, 3 and 4.
        if (header.otherColumns.count(i) == 0) ours.push_back(i);
    }
    columns.word = ours[0];
    columns.meanings = ours[1];
    columns.pronunciation = ours[2];
    return columns;
}

std::string Field(const std::vector<std::string>& fields, size_t index) {
    // A short record is no fault: a missing meaning or pronunciation is empty and may be filled
    // from the dictionaries.
    return index < fields.size() ? fields[index] : std::string();
}

// At semicolons, or where the text has the bank's own "|", at those alone:
// then a semicolon belongs to its meaning ("love; ex. amorous").
std::vector<std::string> SplitMeanings(std::string_view text) {
    std::vector<std::string> meanings;
    const char separator = text.find('|') != std::string_view::npos ? '|' : ';';
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The index runs one past the text so that the last meaning is closed without code of its
        // own. "love; ex. amorous|desire" gives two meanings, split at the bar only.
        if (i == text.size() || text[i] == separator || text[i] == '\n') {
            std::string meaning = Trimmed(text.substr(start, i - start), kBlanks);
            if (!meaning.empty()) meanings.push_back(std::move(meaning));
            start = i + 1;
        }
    }
    return meanings;
}

// Any text with a letter in it but the parentheses and the bar that the
// headword's own format uses ("AM * AMOR" and "-FUL" are words of the bank).
bool IsWord(std::string_view word) {
    bool letter = false;
    for (const char c : word) {
        const auto u = static_cast<unsigned char>(c);
        // The word is in code page 437 here, where accented letters lie at 0x80 and above, so any
        // such byte counts as a letter.
        if (std::isalpha(u) || u >= 0x80) letter = true;
        if (c == '(' || c == ')' || c == '|') return false;
    }
    return letter;
}

// At the last blank that keeps the text within `width`.
std::string CutAtWord(std::string text, size_t width) {
    if (text.size() <= width) return text;
    // The search includes position `width` itself, so a word that ends exactly at the limit is
    // kept: "to subside slowly" cut at 10 gives "to subside".
    const size_t blank = text.rfind(' ', width);
    // Without a usable blank the first word alone is too long and is cut at the width.
    text.resize(blank != std::string::npos && blank > 0 ? blank : width);
    while (!text.empty() && (text.back() == ' ' || text.back() == ',')) text.pop_back();
    return text;
}

std::string Capitals(std::string_view word) {
    std::string capitals(word);
    for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return capitals;
}

std::string Joined(const std::vector<std::string>& meanings) {
    std::string text;
    for (const std::string& meaning : meanings) {
        // SplitMeanings leaves no bar inside a meaning that came from the file, so the bar parts
        // those meanings without doubt.
        if (!text.empty()) text += '|';
        text += meaning;
    }
    return text;
}

std::string NumberWord(size_t n) {
    static const char* kOrdinals[] = {"first", "second",  "third",  "fourth", "fifth",
                                      "sixth", "seventh", "eighth", "ninth",  "tenth"};
    // `n` counts from 0, so 0 gives "first" and 10 gives "11th".
    return n < 10 ? kOrdinals[n] : std::to_string(n + 1) + "th";
}

// Reads one list and is then used up, since Read moves the result out. Stage checks each record
// and keeps the good ones, FillFromDictionaries adds what they lack, and Finish turns them into
// entries; a record rejected on the way leaves a fault with its line number.
class ListReader {
public:
    ListReader(std::string_view name, const ListDictionaries& dictionaries) : dictionaries_(dictionaries) {
        list_.name = std::string(name);
    }

    WordList Read(std::string_view bytes) {
        // A byte order mark left in place would hide the "#" of a first header line or become part
        // of the first word.
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            list_.refusal = "the file is empty";
            return std::move(list_);
        }
        // Text saved as UTF-16 also ends here, as its plain letters carry zero bytes.
        if (bytes.find('\0') != std::string_view::npos) {
            list_.refusal = "it is not a text file (it holds NUL bytes)";
            return std::move(list_);
        }
        const std::vector<std::string_view> lines = PhysicalLines(bytes);
        Header header;
        size_t first = 0;
        while (first < lines.size() &&
               (ReadHeaderLine(lines[first], header) || Trimmed(lines[first], kBlanks).empty())) {
            ++first;
        }
        // A separator named in the header goes before detection.
        const char separator = header.separator != 0 ? header.separator : DetectSeparator(lines, first);
        list_.form = FormName(separator) + (header.html ? ", HTML reduced to its text" : "");
        const Columns columns = ColumnsOf(header, separator);
        for (size_t at = first; at < lines.size();) {
            // Taken before SplitRecord moves `at`, so a fault names the line where the record
            // starts.
            const int lineNumber = static_cast<int>(at + 1);
            const std::string_view line = lines[at];
            // This skips comments between records only; a line that starts with "#" inside a
            // quoted field has already been taken by SplitRecord.
            if (Trimmed(line, kBlanks).empty() || line[0] == '#') {
                ++at;
                continue;
            }
            std::vector<std::string> fields;
            if (separator == 0) {
                // The whole line is the word, commas and quotes included.
                fields = {std::string(line)};
                ++at;
            } else {
                std::optional<std::vector<std::string>> split = SplitRecord(lines, at, separator);
                if (!split) {
                    Fault(lineNumber, "a quote (\") is not closed");
                    // SplitRecord has already moved `at` one line on, so the loop cannot stay on
                    // this line.
                    continue;
                }
                fields = std::move(*split);
            }
            Stage(lineNumber, fields, columns, header.html);
        }
        // The dictionaries come after the last line so that the pronouncing dictionary is read
        // once for all words together.
        FillFromDictionaries();
        Finish();
        return std::move(list_);
    }

private:
    void Fault(int line, std::string reason) { list_.faults.push_back({line, std::move(reason)}); }

    // The field in the machine's code page; nothing, with the fault told, when
    // it has a character without a form there.
    std::optional<std::string> InCodePage(int line, const std::string& text, std::string_view what) {
        // The width checks in Stage rely on this mapping: in code page 437 a character is one
        // byte, so size() counts characters, whereas "é" takes two bytes in UTF-8.
        CodePageText mapped = ToCodePage437(text);
        if (!mapped.problem.empty()) {
            Fault(line, std::string(what) + ": " + mapped.problem);
            return std::nullopt;
        }
        return std::move(mapped.text);
    }

    void Stage(int line, const std::vector<std::string>& fields, const Columns& columns, bool html) {
        // A line break inside a quoted field parts meanings, and is a blank elsewhere.
        auto text = [&](size_t index, char lineBreak = ' ') {
            std::string field = Field(fields, index);
            // This must come before HtmlToText, which would turn the line breaks into blanks and
            // so run the meanings together.
            std::replace(field.begin(), field.end(), '\n', lineBreak);
            return Trimmed(html ? HtmlToText(field) : field, kBlanks);
        };
        const std::string wordText = text(columns.word);
        if (wordText.empty()) {
            Fault(line, "there is no word");
            return;
        }
        const std::optional<std::string> word = InCodePage(line, wordText, "the word");
        if (!word) return;
        // Brackets and the bar are refused because Finish puts the aside in brackets after the
        // word.
        if (!IsWord(*word)) {
            Fault(line, "\"" + wordText + "\" is not a word (it needs a letter, and ( ) and | have no place in it)");
            return;
        }
        if (word->size() > kListWordWidth) {
            Fault(line, "the word is longer than " + std::to_string(kListWordWidth) + " characters");
            return;
        }
        StagedEntry entry{line, *word, wordText, {}, {}, {}};
        // Passing ';' makes each line break in the field part two meanings.
        const std::optional<std::string> meanings = InCodePage(line, text(columns.meanings, ';'), "the meanings");
        if (!meanings) return;
        entry.meanings = SplitMeanings(*meanings);
        // Meanings from the file are not dropped or shortened: too many, or one too long, leaves
        // out the line and tells why. Those from the dictionary are cut to fit in FillMeanings.
        if (entry.meanings.size() > kMeaningsAccepted) {
            Fault(line, "it has more than " + std::to_string(kMeaningsAccepted) + " meanings");
            return;
        }
        for (size_t i = 0; i < entry.meanings.size(); ++i) {
            if (entry.meanings[i].size() > kListMeaningWidth) {
                Fault(line, "the " + NumberWord(i) + " meaning is longer than " + std::to_string(kListMeaningWidth) +
                                " characters");
                return;
            }
        }
        const std::optional<std::string> pronunciation =
            InCodePage(line, text(columns.pronunciation), "the pronunciation");
        if (!pronunciation) return;
        // Finish writes this between brackets, so a bracket or bar of its own would break the
        // headword's form.
        if (pronunciation->find_first_of("()|") != std::string::npos ||
            pronunciation->size() > kListPronunciationWidth) {
            Fault(line, "the pronunciation is longer than " + std::to_string(kListPronunciationWidth) +
                            " characters or holds ( ) or |");
            return;
        }
        entry.pronunciation = *pronunciation;
        const std::string key = Capitals(entry.word);
        // The word is registered only after the other checks, so a faulty line does not bar a
        // correct later one. Capitals make "Abate" and "abate" the same word.
        const auto [earlier, isNew] = firstLineOf_.emplace(key, line);
        if (!isNew) {
            Fault(line, "the word is on line " + std::to_string(earlier->second) + " already");
            return;
        }
        staged_.push_back(std::move(entry));
    }

    const WordNet* OpenedWordNet() {
        // A WordNet handed in by the caller is used as it is, and the folder is then not looked
        // at.
        if (dictionaries_.wordNet != nullptr) return dictionaries_.wordNet;
        // Opened at the first word that lacks a meaning, so a list that brings all its meanings
        // does not open it. The reader owns it, and the pointer returned is good as long as the
        // reader lives.
        if (!openTried_ && !dictionaries_.wordNetFolder.empty()) opened_ = OpenWordNet(dictionaries_.wordNetFolder);
        // Set even when opening failed, so that a missing dictionary is tried once and not again
        // for each word.
        openTried_ = true;
        return opened_.get();
    }

    void FillFromDictionaries() {
        std::set<std::string> unpronounced;
        for (StagedEntry& entry : staged_) {
            if (entry.meanings.empty() && OpenedWordNet() != nullptr) FillMeanings(entry);
            // Small letters are what LookUpPronunciations expects, and the search below has to use
            // the same form of the word to find its answer.
            if (entry.pronunciation.empty()) unpronounced.insert(Lowered(entry.wordText));
        }
        // An empty path means that no pronouncing dictionary is installed; the meanings have been
        // filled by then.
        if (dictionaries_.pronouncing.empty()) return;
        const std::map<std::string, std::string> found = LookUpPronunciations(dictionaries_.pronouncing, unpronounced);
        for (StagedEntry& entry : staged_) {
            if (!entry.pronunciation.empty()) continue;
            const auto respelling = found.find(Lowered(entry.wordText));
            // A respelling that is too long is passed over without a fault, and Finish then shows
            // the part of speech if there is one.
            if (respelling != found.end() && respelling->second.size() <= kListPronunciationWidth) {
                entry.pronunciation = respelling->second;
            }
        }
    }

    void FillMeanings(StagedEntry& entry) {
        // The caller has checked that OpenedWordNet gives a dictionary, which this line depends
        // on.
        const std::optional<DictionaryMeanings> found = LookUpWord(*OpenedWordNet(), entry.wordText);
        if (!found) return;
        entry.partOfSpeech = found->partOfSpeech;
        for (const std::string& definition : found->meanings) {
            if (entry.meanings.size() == kMeaningsFilled) break;
            const CodePageText mapped = ToCodePage437(definition);
            // A definition that the screen cannot show is no fault of the list, so it is passed
            // over and the next one may take its place.
            if (!mapped.problem.empty()) continue;
            // As the bank gives a verb: "to subside".
            std::string meaning = found->partOfSpeech == "verb" ? "to " + mapped.text : mapped.text;
            // The cut comes after "to " is added, so that those three characters count towards the
            // width.
            meaning = CutAtWord(std::move(meaning), kListMeaningWidth);
            // Compared after the cut, because two long definitions may differ only in the part cut
            // off.
            if (!meaning.empty() &&
                std::find(entry.meanings.begin(), entry.meanings.end(), meaning) == entry.meanings.end()) {
                entry.meanings.push_back(std::move(meaning));
            }
        }
    }

    void Finish() {
        for (StagedEntry& entry : staged_) {
            if (entry.meanings.empty()) {
                // The word itself was in order, so the reason tells whether the dictionary lacked
                // it or there was no dictionary to ask.
                Fault(entry.line, OpenedWordNet() != nullptr
                                      ? "no meaning found"
                                      : "no meaning found (the dictionary, WordNet, is not installed)");
                continue;
            }
            std::string headword = Capitals(entry.word);
            // The pronunciation goes before the part of speech, which is known only when
            // FillMeanings supplied the meanings. With neither, the headword is the bare word;
            // with one it reads like "ABATE (uh BATE)".
            const std::string& aside = !entry.pronunciation.empty() ? entry.pronunciation : entry.partOfSpeech;
            if (!aside.empty()) headword += " (" + aside + ")";
            list_.entries.push_back({std::move(headword), Joined(entry.meanings)});
        }
        // The faults added above come after those of Stage whatever their line, so they are sorted
        // back into the order of the file.
        std::stable_sort(list_.faults.begin(), list_.faults.end(),
                         [](const ListFault& a, const ListFault& b) { return a.line < b.line; });
        // The faults stay in the list beside the refusal, so the log still tells what was wrong
        // with each line.
        if (list_.entries.empty() && list_.refusal.empty()) list_.refusal = "no line of it could be taken";
    }

    // Held by reference, so the caller's dictionaries must outlive the reader; ReadWordList uses
    // it within one statement.
    const ListDictionaries& dictionaries_;
    std::unique_ptr<WordNet> opened_;
    bool openTried_ = false;
    WordList list_;
    std::vector<StagedEntry> staged_;
    // From the word in capitals to the line that first gave it, for the message about a repeated
    // word.
    std::unordered_map<std::string, int> firstLineOf_;
};

}  // namespace

ListDictionaries InstalledDictionaries() {
    std::error_code error;
    const std::filesystem::path pronouncing = PronouncingDictionaryPath();
    // The null pointer leaves WordNet to be opened from its folder when needed. A pronouncing
    // dictionary that is not a regular file becomes an empty path, which turns that lookup off.
    return {nullptr, WordNetFolder(), std::filesystem::is_regular_file(pronouncing, error) ? pronouncing : ""};
}

WordList ReadWordList(std::string_view name, std::string_view bytes, const ListDictionaries& dictionaries) {
    return ListReader(name, dictionaries).Read(bytes);
}

WordList LoadWordList(const std::filesystem::path& file, const ListDictionaries& dictionaries) {
    const std::string name = file.stem().string();
    struct stat status {};
    WordList refused;
    refused.name = name;
    // Checked before the file is opened, because opening a named pipe would wait for a writer.
    if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        refused.refusal = "it cannot be read";
        return refused;
    }
    // The size is tested before any of the file is read into memory. Shifting by 20 gives whole
    // megabytes, rounded down: 5,500,000 bytes are told as 5 MB.
    if (static_cast<uintmax_t>(status.st_size) > kLargestListBytes) {
        refused.refusal = "it is " + std::to_string(static_cast<uintmax_t>(status.st_size) >> 20) +
                          " MB, more than a list of words can be (" + std::to_string(kLargestListBytes >> 20) +
                          " MB at most)";
        return refused;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        refused.refusal = "it cannot be read";
        return refused;
    }
    std::ostringstream bytes;
    // An empty file puts nothing into the stream, and Read then refuses it as empty.
    bytes << in.rdbuf();
    // The temporary string lives until the call returns, which covers the views into it that the
    // reader works with.
    return ReadWordList(name, bytes.str(), dictionaries);
}

std::string WordListLog(const WordList& list) {
    std::string log = "Word list " + list.name + "\n";
    if (!list.refusal.empty()) log += "Not taken: " + list.refusal + ".\n";
    // The form is missing when the file was refused before its lines were looked at.
    if (!list.form.empty()) log += "Read as: " + list.form + ".\n";
    // Each record left out has exactly one fault, since the checks stop at the first, so the
    // number of faults is the number of records not taken.
    log += std::to_string(list.entries.size()) + " words taken, " + std::to_string(list.faults.size()) +
           (list.faults.size() == 1 ? " line" : " lines") + " left out.\n";
    for (const ListFault& fault : list.faults) {
        log += "line " + std::to_string(fault.line) + ": " + fault.reason + "\n";
    }
    return log;
}

}  // namespace tarvelin
