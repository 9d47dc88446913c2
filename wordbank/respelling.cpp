// SPDX-License-Identifier: GPL-3.0-or-later
// Respelling to phonemes, one syllable at a time: a silent final e lengthens
// the vowel before it ("bate"), then the letters are read left to right, the
// longest spelling of a vowel or consonant first.
#include "wordbank/respelling.h"

#include <cctype>
#include <string_view>

#include "console/text.h"

namespace tarvelin {
namespace {

struct Spelling {
    std::string_view letters;
    std::string_view stressed;    // the phonemes in a stressed syllable
    std::string_view unstressed;  // and elsewhere
};

// Longest first, so that "eer" is read before "ee" and "ee" before "e".
constexpr Spelling kVowels[] = {
    {"eye", "aI", "aI"}, {"air", "e@", "e@"}, {"eer", "i@3", "i@3"}, {"oor", "U@", "U@"}, {"ah", "A:", "A:"},
    {"aw", "O:", "O:"},  {"ay", "eI", "eI"},  {"ee", "i:", "i"},     {"ih", "I", "I"},    {"oh", "oU", "oU"},
    {"oo", "u:", "u:"},  {"ou", "aU", "aU"},  {"ow", "aU", "aU"},    {"oi", "OI", "OI"},  {"oy", "OI", "OI"},
    {"uh", "V", "@"},    {"ur", "3:", "3"},   {"er", "3:", "3"},     {"ir", "3:", "3"},   {"ar", "A@", "A@"},
    {"or", "o@", "o@"},  {"a", "a", "a"},     {"e", "E", "E"},       {"i", "I", "I"},     {"o", "0", "0"},
    {"u", "V", "@"},
};

constexpr Spelling kConsonants[] = {
    {"ch", "tS", "tS"}, {"sh", "S", "S"},  {"zh", "Z", "Z"}, {"th", "T", "T"}, {"ng", "N", "N"}, {"j", "dZ", "dZ"},
    {"y", "j", "j"},    {"x", "ks", "ks"}, {"c", "k", "k"},  {"q", "k", "k"},  {"b", "b", "b"},  {"d", "d", "d"},
    {"f", "f", "f"},    {"g", "g", "g"},   {"h", "h", "h"},  {"k", "k", "k"},  {"l", "l", "l"},  {"m", "m", "m"},
    {"n", "n", "n"},    {"p", "p", "p"},   {"r", "r", "r"},  {"s", "s", "s"},  {"t", "t", "t"},  {"v", "v", "v"},
    {"w", "w", "w"},    {"z", "z", "z"},
};

bool IsVowelLetter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// The vowel a silent e makes long: "bate", "ride", "dose", "fyoot".
std::string_view LongVowel(char c) {
    switch (c) {
        case 'a': return "eI";
        case 'i': return "aI";
        case 'o': return "oU";
        default: return "u:";
    }
}

template <size_t N>
const Spelling* Match(const Spelling (&table)[N], std::string_view rest) {
    for (const Spelling& spelling : table) {
        if (rest.substr(0, spelling.letters.size()) == spelling.letters) return &spelling;
    }
    return nullptr;
}

std::string SyllablePhonemes(std::string syllable, bool stressed) {
    // A final e after a consonant is silent where the syllable has a vowel
    // before it; a single a, i, o or u just before that consonant is long.
    size_t longVowelAt = std::string::npos;
    const size_t n = syllable.size();
    if (n >= 3 && syllable[n - 1] == 'e' && !IsVowelLetter(syllable[n - 2]) && syllable[n - 2] != 'y' &&
        syllable.find_first_of("aeiouy") < n - 2) {
        syllable.pop_back();
        const size_t vowel = n - 3;
        const bool single = !IsVowelLetter(syllable[vowel]) ? false : vowel == 0 || !IsVowelLetter(syllable[vowel - 1]);
        if (single && syllable[vowel] != 'e' && (vowel == 0 || syllable[vowel - 1] != 'y')) longVowelAt = vowel;
    }

    std::string phonemes;
    for (size_t at = 0; at < syllable.size();) {
        const std::string_view rest = std::string_view(syllable).substr(at);
        if (at == longVowelAt) {
            phonemes += LongVowel(syllable[at]);
            ++at;
            continue;
        }
        // "dye", "wy": y is the vowel where no vowel letter follows it.
        const bool yVowel = rest[0] == 'y' && (rest.size() == 1 || rest == "ye") && at > 0;
        if (yVowel) {
            phonemes += "aI";
            at += rest.size();
            continue;
        }
        if (const Spelling* vowel = rest[0] == 'y' ? nullptr : Match(kVowels, rest)) {
            // An unstressed "ul" at the end is a syllabic l: "AF uh bul".
            if (!stressed && rest == "ul") {
                phonemes += "@L";
                break;
            }
            phonemes += stressed ? vowel->stressed : vowel->unstressed;
            at += vowel->letters.size();
            continue;
        }
        if (const Spelling* consonant = Match(kConsonants, rest)) {
            phonemes += consonant->stressed;
            at += consonant->letters.size();
            continue;
        }
        ++at;  // not a letter of a respelling: left out
    }
    return phonemes;
}

bool IsRespellingSyllable(std::string_view word) {
    bool lower = true;
    bool upper = true;
    for (char c : word) {
        if (std::islower(static_cast<unsigned char>(c)) == 0) lower = false;
        if (std::isupper(static_cast<unsigned char>(c)) == 0) upper = false;
    }
    return !word.empty() && (lower || upper);
}

}  // namespace

std::optional<std::string> RespellingOf(std::string_view headword) {
    const size_t open = headword.find('(');
    const size_t close = headword.find(')', open);
    if (open == std::string_view::npos || close == std::string_view::npos) return std::nullopt;
    const std::string_view inside = headword.substr(open + 1, close - open - 1);
    bool anySyllable = false;
    for (size_t at = 0; at <= inside.size();) {
        const size_t end = std::min(inside.find(' ', at), inside.size());
        const std::string_view word = inside.substr(at, end - at);
        if (!word.empty()) {
            if (!IsRespellingSyllable(word)) return std::nullopt;
            anySyllable = true;
        }
        at = end + 1;
    }
    if (!anySyllable) return std::nullopt;
    return std::string(inside);
}

std::string RespellingPhonemes(std::string_view respelling) {
    std::string phonemes;
    bool primaryGiven = false;
    for (size_t at = 0; at <= respelling.size();) {
        const size_t end = std::min(respelling.find(' ', at), respelling.size());
        const std::string_view spelt = respelling.substr(at, end - at);
        at = end + 1;
        if (spelt.empty()) continue;
        const bool stressed = std::isupper(static_cast<unsigned char>(spelt[0])) != 0;
        const std::string syllable = Lowered(spelt);
        if (stressed) {
            phonemes += primaryGiven ? ',' : '\'';
            primaryGiven = true;
        }
        phonemes += SyllablePhonemes(syllable, stressed);
    }
    return phonemes;
}

std::string SpokenHeadword(std::string_view headword) {
    if (const std::optional<std::string> respelling = RespellingOf(headword)) {
        return "[[" + RespellingPhonemes(*respelling) + "]]";
    }
    std::string word = Lowered(headword.substr(0, headword.find('(')));
    while (!word.empty() && word.back() == ' ') word.pop_back();
    return word;
}

}  // namespace tarvelin
