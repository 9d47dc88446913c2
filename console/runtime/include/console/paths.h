// SPDX-License-Identifier: GPL-3.0-or-later
// Names as a PC program writes them, on a Linux file system: "\" and "/" separate
// folders, every component is matched without regard to case, and "?" and "*"
// match as a PC matches them (within the name part and the extension part).
#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tarvelin {

bool EqualNoCase(std::string_view a, std::string_view b);
bool HasWildcards(std::string_view name);

// A name that stays in the folder it is meant for: not empty, no folder separator,
// no "..", no control character.
bool IsPlainFileName(std::string_view name);

// The name as the file system knows it: each component is replaced by the
// existing entry of any case (the exact spelling first), and kept as given where
// none exists, so that a file or folder can be created under it. ".." is taken
// by name: it drops the component before it, and a leading one starts from the
// current folder's own name (an absolute path then), so that a folder reached
// through a link leads back to where it was reached from. A ".." at the root
// stays there and sets `climbsAboveRoot`.
std::string ResolvePath(std::string_view name, bool* climbsAboveRoot = nullptr);

// The current folder by the names it was reached through (absolute).
std::string CurrentFolder();
// A resolved path made absolute from the current folder's name.
std::string AbsoluteByName(const std::string& resolvedPath);

// The folder part of a resolved path ("." when it has none).
std::string FolderOf(const std::string& resolvedPath);

// PC wildcard matching: the name and the pattern are split at their last dot;
// in each part "?" matches one character (or none at the end of the part) and
// "*" matches the rest of the part. A pattern without a dot matches names
// without an extension.
bool MatchesPattern(std::string_view pattern, std::string_view fileName);

// A pattern split into its (resolved) folder and its last component.
struct FolderPattern {
    std::string folder;
    std::string pattern;
};
FolderPattern SplitFolderPattern(std::string_view pathPattern);

// The regular files of the folder that match, in name order without regard to
// case. `error` is set when the folder cannot be read.
std::vector<std::string> MatchingFiles(const FolderPattern& where, std::error_code& error);

// The Console error number for a failed file-system call on `path`: a missing
// entry is "file not found" when its folder exists and "path not found" when not.
int ErrorForErrno(int errnoValue, const std::string& path);

// Deletes every regular file that matches; returns 0 or the error number (53
// when nothing matches).
int RemoveMatchingFiles(std::string_view pathPattern);

}  // namespace tarvelin
