// SPDX-License-Identifier: GPL-3.0-or-later
// A word list read from any bytes: never a crash or a hang, and what it takes
// is what the bank can hold: a headword and meanings in the machine's code page
// without line ends or empty meanings, each meaning within the width, every
// fault on a line of the file, and either entries or the reason there are none.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "wordlists/word_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const WordList list = ReadWordList("fuzz", bytes, {});
    const size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    if (list.entries.empty() == list.refusal.empty()) std::abort();
    for (const ListFault& fault : list.faults) {
        if (fault.line < 1 || static_cast<size_t>(fault.line) > lines || fault.reason.empty()) std::abort();
    }
    for (const WordEntry& entry : list.entries) {
        if (entry.headword.empty() || entry.headword.find_first_of("\r\n\t|") != std::string::npos) std::abort();
        if (entry.definitions.find_first_of("\r\n\t") != std::string::npos) std::abort();
        size_t meanings = 0;
        for (size_t start = 0;;) {
            const size_t bar = std::min(entry.definitions.find('|', start), entry.definitions.size());
            if (bar == start || bar - start > kListMeaningWidth) std::abort();
            ++meanings;
            if (bar == entry.definitions.size()) break;
            start = bar + 1;
        }
        if (meanings > kMeaningsAccepted) std::abort();
    }
    return 0;
}
