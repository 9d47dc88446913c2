// SPDX-License-Identifier: GPL-3.0-or-later
// The small files of our own that live beside a user's history file: their
// names, and writing one whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelin {

// "Usr12345.PTS" with `extension` in place of "PTS", spelt as an existing file
// of any case spells it.
std::string CompanionFileName(std::string_view historyFileName, std::string_view extension);

// The lines of a file of ours without their CR LF (or bare LF), empty lines left out.
std::vector<std::string_view> TextLines(std::string_view text);
// The fields of a line between tabs.
std::vector<std::string_view> TabFields(std::string_view line);

// The whole file; nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& fileName);

// Writes `text` to a scratch file beside `fileName`, forces it to the disk and
// puts it in the file's place in one step: a kill or a full disk leaves the old
// file as it was. Empty when done, else what went wrong, for the user.
std::string ReplaceWholeFile(const std::string& fileName, std::string_view text);

}  // namespace tarvelin
