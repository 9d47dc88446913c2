// SPDX-License-Identifier: GPL-3.0-or-later
// The run's working files (the word bank, the user listing) when scores may not
// be written: they go to a private folder of the run's own, made once and
// handed down to the run's later programs, so that a locked-down scores can
// still be drilled from. Nothing else moves: the history files stay in scores.
#pragma once

#include <string>

namespace tarvelin {

// Names the run's private folder to the programs it starts.
constexpr const char* kRunWorkFolderVariable = "TARVELIN_RUN_FOLDER";

// `resolvedPath` itself, or, for a working file in a scores folder that may
// not be written, the same name in the run's private folder (made on first
// use). Unchanged when that folder cannot be made.
std::string PlaceOfWorkingFile(const std::string& resolvedPath);

// True while the run keeps its working files in its private folder.
bool WorkingFilesAreElsewhere();

// Takes the private folder and the working files in it away (at the run's end).
void RemoveRunWorkFolder();

}  // namespace tarvelin
