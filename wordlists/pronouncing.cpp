// SPDX-License-Identifier: GPL-3.0-or-later
// The respelling writes each syllable as an English reader would say it, the
// stressed one in capitals, as the bank's own headwords do.
#include "wordlists/pronouncing.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace tarvelin {
namespace {

bool IsVowel(std::string_view phone) {
    // The syllabic "el", "em" and "en" belong here because they carry a syllable without another
    // vowel; Syllable relies on this to find the phone it spells as a vowel.
    static const std::set<std::string_view> kVowels = {"aa", "ae", "ah", "ao", "aw", "ax", "ay", "eh", "el", "em",
                                                       "en", "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw"};
    return kVowels.count(phone) > 0;
}

std::string Consonant(std::string_view phone) {
    if (phone == "hh") return "h";
    if (phone == "jh") return "j";
    if (phone == "dh") return "th";
    if (phone == "zh") return "zh";
    if (phone == "dx") return "t";
    // The other consonants are spelt with the phone's own letters, such as "k", "sh" and "ng".
    return std::string(phone);
}

// A vowel as spelt in an open syllable (nothing after it) or a closed one.
std::string Vowel(std::string_view phone, bool closed) {
    // The schwa shows the difference: "ax" alone is "uh", but in "jh ax n t" the consonants after
    // it make it "u", giving "junt".
    if (phone == "ax" || phone == "ah") return closed ? "u" : "uh";
    if (phone == "ih") return closed ? "i" : "ih";
    if (phone == "eh") return closed ? "e" : "eh";
    if (phone == "ae") return "a";
    if (phone == "aa") return closed ? "o" : "ah";
    if (phone == "ao") return "aw";
    if (phone == "aw") return "ow";
    if (phone == "ay") return closed ? "i" : "eye";
    if (phone == "ey") return closed ? "a" : "ay";
    if (phone == "iy") return "ee";
    if (phone == "ow") return closed ? "o" : "oh";
    if (phone == "oy") return "oy";
    if (phone == "uh") return "oo";
    if (phone == "uw") return "oo";
    if (phone == "er") return "ur";
    if (phone == "el") return "ul";
    if (phone == "em") return "um";
    if (phone == "en") return "un";
    return std::string(phone);
}

// The long vowels that a closed syllable spells with a silent e after one
// consonant: "bate", "nine", "jole".
bool TakesSilentE(std::string_view phone) { return phone == "ay" || phone == "ey" || phone == "ow"; }

std::string Syllable(const std::vector<std::string>& phones, bool stressed) {
    std::string spelt;
    // The value phones.size() means no vowel was found; the loop below then treats each phone as a
    // consonant and no silent e is added.
    size_t vowel = phones.size();
    for (size_t i = 0; i < phones.size(); ++i) {
        if (IsVowel(phones[i])) {
            vowel = i;
            break;
        }
    }
    for (size_t i = 0; i < phones.size(); ++i) {
        if (i == vowel) {
            // A syllable is closed when at least one phone follows the vowel.
            spelt += Vowel(phones[i], i + 1 < phones.size());
        } else {
            spelt += Consonant(phones[i]);
        }
    }
    // vowel + 2 == size means exactly one phone after the vowel: "b ey t" is spelt "bat" and then
    // gets its e, "bate". This comes before the capitals so that the e is raised too.
    if (vowel < phones.size() && TakesSilentE(phones[vowel]) && vowel + 2 == phones.size()) spelt += 'e';
    if (stressed) {
        for (char& c : spelt) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return spelt;
}

}  // namespace

std::filesystem::path PronouncingDictionaryPath() {
    const char* path = std::getenv("TARVELIN_CMUDICT");
    // A variable that is set but empty counts as not set.
    return path != nullptr && *path != '\0' ? path : "/usr/share/festival/dicts/cmu/cmudict-0.4.out";
}

std::string RespellSyllables(std::string_view text) {
    // (((k ow) 1) ((jh ax n t) 0)): each syllable is a list of phones and a stress.
    std::vector<std::string> spelt;
    size_t at = text.find("((");
    if (at == std::string_view::npos) return {};
    // Stepping over the list's outer bracket leaves the next "((" as the start of the first
    // syllable: its own bracket and that of its phones.
    ++at;
    while (true) {
        const size_t open = text.find("((", at);
        if (open == std::string_view::npos) break;
        const size_t close = text.find(')', open);
        if (close == std::string_view::npos) return {};
        std::vector<std::string> phones;
        const std::string_view inside = text.substr(open + 2, close - open - 2);
        for (size_t p = 0; p < inside.size();) {
            // std::min turns "no more blanks" into the end of the text, so the last phone is taken
            // and the loop ends; doubled blanks give no phone.
            const size_t end = std::min(inside.find(' ', p), inside.size());
            if (end > p) phones.emplace_back(inside.substr(p, end - p));
            p = end + 1;
        }
        size_t stress = close + 1;
        while (stress < text.size() && text[stress] == ' ') ++stress;
        if (stress >= text.size() || !std::isdigit(static_cast<unsigned char>(text[stress])) || phones.empty()) {
            // One malformed syllable empties the whole result, so a word is not respelt with a
            // part missing.
            return {};
        }
        // Only stress 1 gives capitals; any other digit leaves the syllable in small letters.
        spelt.push_back(Syllable(phones, text[stress] == '1'));
        at = stress + 1;
    }
    std::string respelling;
    for (const std::string& syllable : spelt) {
        if (!respelling.empty()) respelling += ' ';
        respelling += syllable;
    }
    return respelling;
}

std::map<std::string, std::string> LookUpPronunciations(const std::filesystem::path& path,
                                                        const std::set<std::string>& words) {
    std::map<std::string, std::string> found;
    // With nothing to look up, the dictionary is not even opened.
    if (words.empty()) return found;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // ("word" pos (syllables)): the first entry of a word counts.
        if (line.size() < 4 || line[0] != '(' || line[1] != '"') continue;
        const size_t quote = line.find('"', 2);
        if (quote == std::string::npos) continue;
        const std::string word = line.substr(2, quote - 2);
        // This test comes before the respelling is worked out, so lines for words not asked for
        // cost little.
        if (words.count(word) == 0 || found.count(word) > 0) continue;
        const size_t syllables = line.find("(((", quote);
        if (syllables == std::string::npos) continue;
        std::string respelling = RespellSyllables(std::string_view(line).substr(syllables));
        // An entry that gives no respelling is not recorded, which leaves a later entry of the
        // same word its chance.
        if (!respelling.empty()) found.emplace(word, std::move(respelling));
    }
    return found;
}

}  // namespace tarvelin
