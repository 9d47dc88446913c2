// SPDX-License-Identifier: GPL-3.0-or-later
// Making or updating a user's program folder from a folder of built or installed
// programs, the way a first installation leaves it: the launcher as qvq.exe, the
// builders, the drill program and the screen utility under their hidden names,
// qv-doc.exe with its document, and scores/ with the prepared screens.
//
// An existing program file (or link) is replaced under whatever name it carries
// now (its working name after a run that did not end normally, else its hidden
// name), so the folder never holds two of one. History files and anything else not ours
// stay untouched. Names are matched without regard to case.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace tarvelin {

enum class FolderUpdate {
    kDone,         // every program and data file that was there to take is in
    kNoLauncher,   // the rest went in, but there is no qvq.exe to start
    kFolderInUse,  // Tarvelin runs from the folder: nothing was changed
    kFailed,       // a file could not be written
};

struct FolderUpdateResult {
    FolderUpdate outcome = FolderUpdate::kFailed;
    std::filesystem::path launcher;  // qvq.exe in the folder, under its spelling there
};

// How the programs go into a user's folder.
enum class ProgramPlacement {
    kCopy,  // a copy of each, without its debug information where `strip` is on the search path (a build tree)
    kLink,  // a symbolic link to each (an installation): one copy for every user, an upgrade seen at once
};

// Brings `folder` (made when missing) up to date with the programs of `programs`.
// A file that is up to date already is left alone, so an up-to-date folder is
// neither written nor copied into (a read-only folder starts). What changes is
// made beside its target first and renamed in once all of it is made; an update
// that cannot finish takes its new files away again, leaving the folder as it
// was (a first install leaves no folder), and says so. Programs missing from
// `programs` are named on `errors` and skipped; so is every reason for an
// outcome other than kDone.
FolderUpdateResult UpdateProgramFolder(const std::filesystem::path& programs, const std::filesystem::path& folder,
                                       ProgramPlacement placement, std::ostream& errors);

// The user's program folder: $TARVELIN_HOME, else $XDG_DATA_HOME/tarvelin, else
// ~/.local/share/tarvelin. None without any of them set.
std::optional<std::filesystem::path> UserProgramFolder();

}  // namespace tarvelin
