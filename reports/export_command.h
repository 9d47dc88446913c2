// SPDX-License-Identifier: GPL-3.0-or-later
// `tarvelin export --user NAME [--folder DIR] [--format tsv|csv] [--stdout]`:
// a user's words (tsv, a flashcard import) and history (csv), written into the
// program folder's exports/, or the one --format names to standard output.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarvelin {

// The exit status: 0, 1 when there is no such user, 2 for a bad option or a
// file that cannot be written.
int RunExportCommand(const std::vector<std::string>& arguments, const std::optional<std::filesystem::path>& ownFolder,
                     std::ostream& out, std::ostream& errors);

}  // namespace tarvelin
