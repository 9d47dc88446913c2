// SPDX-License-Identifier: GPL-3.0-or-later
// Meanings of a word from WordNet's data files (the index.* and data.* files
// of Debian's wordnet-base), read where they are installed.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelin {

// One index file in memory, its lines in order, and its data file open.
struct WordNetPart {
    std::string partOfSpeech;  // "noun", "verb", "adjective", "adverb"
    std::string index;
    std::vector<std::string_view> lines;  // the index's entries, sorted by lemma
    std::string exceptions;               // the part's .exc file: inflected form, base form
    int dataFile = -1;
};

struct WordNet {
    std::array<WordNetPart, 4> parts;
    WordNet() = default;
    WordNet(const WordNet&) = delete;
    WordNet& operator=(const WordNet&) = delete;
    ~WordNet();
};

struct DictionaryMeanings {
    std::string partOfSpeech;
    std::vector<std::string> meanings;  // the definitions of its senses, most frequent first
};

// Where Debian puts the files; TARVELIN_WORDNET names another folder.
std::filesystem::path WordNetFolder();

// Nothing where the four index and data files are not all there. (The index
// lines point into the index texts, so the whole stays where it was made.)
std::unique_ptr<WordNet> OpenWordNet(const std::filesystem::path& folder);

// The word's senses in the part of speech it is most used in (by the senses
// tagged in WordNet's corpus, then by their number). An inflected form ("abated",
// "geese") is looked up by its base form. Nothing for a word WordNet lacks.
std::optional<DictionaryMeanings> LookUpWord(const WordNet& wordNet, std::string_view word);

}  // namespace tarvelin
