// SPDX-License-Identifier: GPL-3.0-or-later
// The lists folder of the program folder: which lists it holds, and a list
// loaded from it with its account written beside it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "wordlists/word_list.h"

namespace tarvelin {

constexpr std::string_view kListsFolderName = "lists";

// "lists" in `programFolder`, spelt as the folder spells it; empty when there
// is none.
std::filesystem::path ListsFolder(const std::filesystem::path& programFolder);

// The names of the lists there (file names without their extension), in
// alphabetical order, whatever the case. Logs, hidden files and READMEs are no
// lists.
std::vector<std::string> ListNames(const std::filesystem::path& listsFolder);

// The list of that name, its account written to NAME.log beside it (the list
// file itself is never written).
WordList LoadNamedList(const std::filesystem::path& listsFolder, const std::string& name,
                       const ListDictionaries& dictionaries);

}  // namespace tarvelin
