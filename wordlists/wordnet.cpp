// SPDX-License-Identifier: GPL-3.0-or-later
// WordNet's files as its wndb(5) page lays them out: an index line per lemma
// ("lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt
// synset_offset..."), sorted, and data lines found by their byte offset, the
// gloss after "| ".
#include "wordlists/wordnet.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvelin {
namespace {

// Finds a word's definitions in WordNet's files. OpenWordNet loads each part's index and
// exceptions into memory, sorts views of the index lines by lemma and keeps the data file open.
// LookUpWord turns the word into a lemma, tries its base forms in each part, chooses one part, and
// reads that part's definitions from the data file by offset. A part's position is its number in
// kParts, kDetachments and WordNet::parts alike, so the three must keep the same order.
struct PartFiles {
    const char* suffix;
    const char* exceptions;
    const char* name;
};
constexpr std::array<PartFiles, 4> kParts = {{{"noun", "noun.exc", "noun"},
                                              {"verb", "verb.exc", "verb"},
                                              {"adj", "adj.exc", "adjective"},
                                              {"adv", "adv.exc", "adverb"}}};

// The detachment rules of WordNet's morphology, per part: suffix, ending.
struct Detachment {
    std::string_view suffix;
    std::string_view ending;
};
// Order matters within a part, since LookUpWord stops at the first form with a usable entry:
// "hoping" as a verb gives "hope" before "hop". Adverbs have no rules and rely on the lemma itself
// and the exceptions.
const std::array<std::vector<Detachment>, 4> kDetachments = {{
    {{"s", ""}, {"ses", "s"}, {"xes", "x"}, {"zes", "z"}, {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}},
    {{"s", ""}, {"ies", "y"}, {"es", "e"}, {"es", ""}, {"ed", "e"}, {"ed", ""}, {"ing", "e"}, {"ing", ""}},
    {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}},
    {},
}};

// A file that can't be opened gives nullopt, while an empty one gives an empty string; OpenWordNet
// tells the two apart for the index.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

std::string_view LemmaOf(std::string_view line) { return line.substr(0, line.find(' ')); }

std::optional<std::string_view> IndexLine(const WordNetPart& part, std::string_view lemma) {
    // The binary search holds only while the lines are sorted by this same LemmaOf comparison,
    // which OpenWordNet sees to.
    const auto found =
        std::lower_bound(part.lines.begin(), part.lines.end(), lemma,
                         [](std::string_view line, std::string_view key) { return LemmaOf(line) < key; });
    // lower_bound stops at the first lemma not less than the key, which may be a different word,
    // so equality is checked too.
    if (found == part.lines.end() || LemmaOf(*found) != lemma) return std::nullopt;
    return *found;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = std::min(line.find(' ', at), line.size());
        // Runs of blanks and a blank at the line's end yield no empty fields, so field numbers
        // stay true.
        if (end > at) fields.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

struct IndexEntry {
    long tagSenses = 0;
    std::vector<long> offsets;
};

std::optional<IndexEntry> ParseIndexLine(std::string_view line) {
    const std::vector<std::string_view> fields = Fields(line);
    // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt offsets
    if (fields.size() < 4) return std::nullopt;
    const long synsets = std::atol(std::string(fields[2]).c_str());
    const long pointers = std::atol(std::string(fields[3]).c_str());
    // The pointer symbols vary in number and push the later fields along: with p_cnt 2, sense_cnt
    // is field 6, tagsense_cnt field 7 and the offsets start at field 8. The max keeps a negative
    // count from becoming a huge size_t before the next line rejects it.
    const size_t first = 4 + static_cast<size_t>(std::max(0L, pointers));
    // atol gives 0 for text that is no number, so a garbled synset count is refused here as well.
    // A line cut short of its promised offsets is dropped whole.
    if (synsets <= 0 || pointers < 0 || first + 2 + static_cast<size_t>(synsets) > fields.size()) return std::nullopt;
    IndexEntry entry;
    entry.tagSenses = std::atol(std::string(fields[first + 1]).c_str());
    for (size_t i = first + 2; i < fields.size(); ++i)
        entry.offsets.push_back(std::atol(std::string(fields[i]).c_str()));
    return entry;
}

// The data line at `offset`.
std::string DataLine(int file, long offset) {
    std::string line;
    char buffer[4096];
    for (off_t at = offset;;) {
        // pread takes its own offset and leaves the descriptor's position alone, so lookups don't
        // disturb one another. An error or the end of the file ends the line with what has been
        // gathered.
        const ssize_t got = pread(file, buffer, sizeof buffer, at);
        if (got <= 0) break;
        const std::string_view piece(buffer, static_cast<size_t>(got));
        const size_t end = piece.find('\n');
        line += piece.substr(0, end);
        // The cap of about 1 MiB keeps a file without newlines from being read whole into memory.
        if (end != std::string_view::npos || line.size() > (1 << 20)) break;
        at += got;
    }
    return line;
}

// The definition of a synset: its gloss up to the first example or the first
// further definition.
std::string Definition(std::string_view dataLine) {
    const size_t bar = dataLine.find(" | ");
    if (bar == std::string_view::npos) return {};
    std::string_view gloss = dataLine.substr(bar + 3);
    // A gloss of `a small dog; "he had one"` leaves "a small dog". Where the mark isn't found,
    // find gives npos and substr keeps the whole text.
    gloss = gloss.substr(0, gloss.find(';'));
    gloss = gloss.substr(0, gloss.find('"'));
    while (!gloss.empty() && (gloss.back() == ' ' || gloss.back() == '\r')) gloss.remove_suffix(1);
    return std::string(gloss);
}

// WordNet's lemmas are plain ASCII: "café" is there as "cafe".
char PlainLetter(unsigned char latin1) {
    // Matched with kTo position by position, so a letter added to one needs its counterpart in the
    // other. Only lower-case forms are listed, because Lemma sets the case bit before calling.
    static constexpr std::string_view kFrom =
        "\xE0\xE1\xE2\xE3\xE4\xE5\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF1\xF2\xF3\xF4\xF5\xF6\xF9\xFA\xFB\xFC\xFD\xFF";
    static constexpr std::string_view kTo = "aaaaaaceeeeiiiinooooouuuuyy";
    const size_t at = kFrom.find(static_cast<char>(latin1));
    return at == std::string_view::npos ? '\0' : kTo[at];
}

std::string Lemma(std::string_view word) {
    std::string lemma;
    for (size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        // A two-byte UTF-8 letter of Latin-1 (lead byte C3), in either case.
        if (c == 0xC3 && i + 1 < word.size()) {
            // The second byte's low six bits with 0xC0 restore the Latin-1 code, and 0x20 lowers
            // its case: "É" is C3 89, which becomes C9, then E9, then "e".
            const char plain = PlainLetter(static_cast<unsigned char>((word[i + 1] & 0x3F) | 0xC0) | 0x20);
            if (plain != '\0') {
                lemma += plain;
                ++i;
                continue;
            }
        }
        // Words of a phrase are joined by underscores in the index, so "ice cream" is sought as
        // "ice_cream".
        lemma += c == ' ' ? '_' : static_cast<char>(std::tolower(c));
    }
    return lemma;
}

// The base forms WordNet would look `lemma` up by in `part`: itself, its
// exceptions, and what the detachment rules leave.
std::vector<std::string> BaseForms(const WordNetPart& part, size_t partNumber, const std::string& lemma) {
    // The lemma goes first so that a word with an entry of its own is not reduced: "boxes" as a
    // noun gives "boxes", "boxe", "box".
    std::vector<std::string> forms = {lemma};
    // The newline and blank around the lemma make it match only a whole first word of a line, not
    // part of a longer one.
    const std::string key = "\n" + lemma + " ";
    for (size_t at = part.exceptions.find(key); at != std::string::npos; at = part.exceptions.find(key, at + 1)) {
        const size_t start = at + key.size();
        const size_t end = part.exceptions.find_first_of(" \n", start);
        forms.push_back(part.exceptions.substr(start, end - start));
    }
    for (const Detachment& rule : kDetachments[partNumber]) {
        // The strict comparison keeps a rule from stripping a word to nothing, so "s" alone stays
        // as it is.
        if (lemma.size() > rule.suffix.size() && lemma.ends_with(rule.suffix)) {
            forms.push_back(lemma.substr(0, lemma.size() - rule.suffix.size()) + std::string(rule.ending));
        }
    }
    return forms;
}

}  // namespace

WordNet::~WordNet() {
    for (WordNetPart& part : parts) {
        // Also runs when OpenWordNet gives up halfway, so a part not yet opened must hold a
        // negative descriptor.
        if (part.dataFile >= 0) close(part.dataFile);
    }
}

std::filesystem::path WordNetFolder() {
    const char* folder = std::getenv("TARVELIN_WORDNET");
    return folder != nullptr && *folder != '\0' ? folder : "/usr/share/wordnet";
}

std::unique_ptr<WordNet> OpenWordNet(const std::filesystem::path& folder) {
    auto wordNet = std::make_unique<WordNet>();
    for (size_t i = 0; i < kParts.size(); ++i) {
        WordNetPart& part = wordNet->parts[i];
        part.partOfSpeech = kParts[i].name;
        std::optional<std::string> index = ReadFile(folder / (std::string("index.") + kParts[i].suffix));
        if (!index) return nullptr;
        // The text must be in its final place before the line views are taken, since they point
        // into it; changing part.index later would leave them dangling.
        part.index = std::move(*index);
        // The leading newline lets BaseForms match the first line like the rest. A missing
        // exceptions file counts as empty, whereas a missing index or data file fails the whole
        // opening.
        part.exceptions = "\n" + ReadFile(folder / kParts[i].exceptions).value_or("");
        const std::string data = (folder / (std::string("data.") + kParts[i].suffix)).string();
        part.dataFile = open(data.c_str(), O_RDONLY | O_CLOEXEC);
        if (part.dataFile < 0) return nullptr;
        const std::string_view text = part.index;
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find('\n', at), text.size());
            // The licence at the top is indented by two blanks.
            if (end > at && text[at] != ' ') part.lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        // Sorted as the lookup compares, whatever the file's own order.
        std::sort(part.lines.begin(), part.lines.end(),
                  [](std::string_view a, std::string_view b) { return LemmaOf(a) < LemmaOf(b); });
    }
    return wordNet;
}

std::optional<DictionaryMeanings> LookUpWord(const WordNet& wordNet, std::string_view word) {
    const std::string lemma = Lemma(word);
    if (lemma.empty()) return std::nullopt;
    const WordNetPart* bestPart = nullptr;
    IndexEntry best;
    for (size_t i = 0; i < wordNet.parts.size(); ++i) {
        const WordNetPart& part = wordNet.parts[i];
        for (const std::string& form : BaseForms(part, i, lemma)) {
            const std::optional<std::string_view> line = IndexLine(part, form);
            if (!line) continue;
            std::optional<IndexEntry> entry = ParseIndexLine(*line);
            if (!entry) continue;
            // The part with more tagged senses wins, then the one with more synsets: a verb with 5
            // tagged senses beats a noun with 3. On a full tie the earlier part in kParts stays.
            const bool better = bestPart == nullptr || entry->tagSenses > best.tagSenses ||
                                (entry->tagSenses == best.tagSenses && entry->offsets.size() > best.offsets.size());
            if (better) {
                bestPart = &part;
                best = std::move(*entry);
            }
            // One form speaks for each part; later forms are tried only when the earlier ones have
            // no line or a malformed one.
            break;
        }
    }
    if (bestPart == nullptr) return std::nullopt;
    DictionaryMeanings meanings{bestPart->partOfSpeech, {}};
    // Definitions keep the order of the index line's offsets, and a synset whose line yields no
    // definition is passed over.
    for (const long offset : best.offsets) {
        std::string definition = Definition(DataLine(bestPart->dataFile, offset));
        if (!definition.empty()) meanings.meanings.push_back(std::move(definition));
    }
    // The other parts are not tried again if the chosen one yields no definitions.
    if (meanings.meanings.empty()) return std::nullopt;
    return meanings;
}

}  // namespace tarvelin
