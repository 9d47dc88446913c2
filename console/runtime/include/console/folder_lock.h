// SPDX-License-Identifier: GPL-3.0-or-later
// One run of Tarvelin per program folder. The launcher, the builders and the
// drill program work on the same files in turn; a second run from the same
// folder would rename, rewrite and delete them under the first.
//
// A run holds an flock on the folder's lock file through one open descriptor
// that every program of the run inherits: it is opened without close-on-exec,
// so RunProgram's exec and the outside programs' spawn carry it on, and its
// number is named to them by TARVELIN_LOCK_FD. The kernel drops the lock when
// the last process holding the descriptor ends, however it ends, so a run that
// died never blocks the next start.
#pragma once

#include <string>
#include <string_view>

namespace tarvelin {

constexpr const char* kFolderLockEnvironmentVariable = "TARVELIN_LOCK_FD";
// In the program folder; created when missing and never deleted. No listing the
// programs read shows it.
constexpr std::string_view kFolderLockFileName = ".tarvelin.lock";

// True when this run holds the lock on `programFolder`: taken now, or inherited
// from the program of the same run that started this one. False when another
// run holds it; then nothing is changed. A folder where the lock file can be
// neither made nor opened stays unguarded (true): the programs' own screens
// tell what else fails there.
bool ClaimProgramFolder(std::string_view programFolder);

}  // namespace tarvelin
