// SPDX-License-Identifier: GPL-3.0-or-later
// A small dictionary in WordNet's file layout, made by a test in a folder of
// its own: the index and data files of the four parts, with the byte offsets
// the data lines really have, and the exception lists.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tarvelin {

struct FixtureSense {
    std::string part;  // "noun", "verb", "adj", "adv"
    std::string lemma;
    std::string gloss;
    int tagged = 0;  // how often the sense was seen in the tagged corpus
};

class WordNetFixture {
public:
    WordNetFixture() {
        folder = std::filesystem::temp_directory_path() /
                 ("tarvelin-wordnet-" + std::to_string(getpid()) + "-" + std::to_string(++made_));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~WordNetFixture() { std::filesystem::remove_all(folder); }

    void Write(const std::vector<FixtureSense>& senses, const std::map<std::string, std::string>& exceptions = {}) {
        for (const char* part : {"noun", "verb", "adj", "adv"}) {
            // A licence header of indented lines, as the real files have.
            std::string data = "  1 This file is a test fixture.\n  2 \n";
            std::map<std::string, std::vector<std::string>> offsets;
            std::map<std::string, int> tagged;
            for (const FixtureSense& sense : senses) {
                if (sense.part != part) continue;
                char offset[16];
                std::snprintf(offset, sizeof offset, "%08zu", data.size());
                data += std::string(offset) + " 00 " + Letter(part) + " 01 " + sense.lemma + " 0 000 | " + sense.gloss +
                        "  \n";
                offsets[sense.lemma].push_back(offset);
                tagged[sense.lemma] += sense.tagged;
            }
            std::string index = "  1 This file is a test fixture.\n";
            for (const auto& [lemma, list] : offsets) {
                index += lemma + " " + Letter(part) + " " + std::to_string(list.size()) + " 0 " +
                         std::to_string(list.size()) + " " + std::to_string(tagged[lemma]);
                for (const std::string& offset : list) index += " " + offset;
                index += "  \n";
            }
            std::ofstream(folder / ("data." + std::string(part)), std::ios::binary) << data;
            std::ofstream(folder / ("index." + std::string(part)), std::ios::binary) << index;
            std::string exc;
            for (const auto& [form, base] : exceptions) {
                if (base.rfind(std::string(part) + ":", 0) == 0)
                    exc += form + " " + base.substr(base.find(':') + 1) + "\n";
            }
            std::ofstream(folder / (std::string(part) + ".exc"), std::ios::binary) << exc;
        }
    }

    std::filesystem::path folder;

private:
    static std::string Letter(const std::string& part) {
        return part == "noun" ? "n" : part == "verb" ? "v" : part == "adj" ? "a" : "r";
    }
    static inline int made_ = 0;
};

}  // namespace tarvelin
