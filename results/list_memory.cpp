// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of a word list's words, kept per user and list beside the history
// file. Its words are known by their headwords: a list edited since keeps the
// memory of every word still on it, whatever line it moved to.
#include <cctype>
#include <map>

#include "results/user_files.h"
#include "results/words_to_review.h"

namespace tarvelin {
namespace {

// The list's name as a file name can hold it everywhere.
std::string FileNamePart(const std::string& listName) {
    std::string part;
    for (const char c : listName) part += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return part;
}

}  // namespace

std::string ListMemoryFileName(std::string_view historyFileName, const std::string& listName) {
    std::string name = CompanionFileName(historyFileName, "MEM");
    name.insert(name.size() - 4, "-" + FileNamePart(listName));
    return name;
}

WordMemory ReadListMemory(const SessionState& session) {
    WordMemory memory = ReadWordMemory(ListMemoryFileName(session.historyFileName, session.wordListName));
    std::map<std::string, long> recordOf;
    for (size_t i = 0; i < session.wordListEntries.size(); ++i) {
        recordOf.emplace(session.wordListEntries[i].headword, kFirstListRecord + static_cast<long>(i));
    }
    // A word no longer on the list keeps its memory under a number no word of the list has.
    long gone = kFirstListRecord + static_cast<long>(session.wordListEntries.size());
    for (RememberedWord& word : memory.words) {
        const auto found = recordOf.find(word.headword);
        word.record = found != recordOf.end() ? found->second : gone++;
    }
    return memory;
}

std::string StoreListWordsReviewed(SessionState& session, const std::vector<AnsweredWord>& answers, long today) {
    if (answers.empty() || session.wordListName.empty()) return {};
    const std::string fileName = ListMemoryFileName(session.historyFileName, session.wordListName);
    WordMemory memory = ReadListMemory(session);
    std::string trouble = WordMemoryTrouble(memory, fileName);
    if (!trouble.empty() && !memory.foreign && !session.damagedFilesTold.insert(fileName).second) trouble.clear();
    if (memory.foreign) return trouble;
    ApplyReviews(memory, ReviewsOfDrill(answers), today);
    const std::string problem = WriteWordMemory(fileName, memory);
    if (!problem.empty()) return "The memory of this list's words cannot be stored: " + problem + ".";
    return trouble;
}

}  // namespace tarvelin
