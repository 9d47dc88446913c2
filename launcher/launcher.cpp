// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher: the folder's lock, the scores folder, renames, the first
// builder, and the screen for a first builder that cannot start, naming why.
#include "launcher/launcher.h"

#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <string_view>

#include "console/console.h"
#include "console/folder_lock.h"
#include "wordbank/failure_screen.h"

namespace tarvelin {
namespace {

struct ProgramName {
    std::string_view hidden;
    std::string_view working;
};

// In this order; the drill program's end undoes them.
constexpr ProgramName kProgramNames[] = {
    {"qv-rwrds.{e}", "lexbld_9.exe"},
    {"qv-bldbl.{e}", "lexbld10.exe"},
    {"qv-exec.{e}", "tarvelin.exe"},
    {"qv-flash.{e}", "scores\\fla.exe"},
};

}  // namespace

void RunLauncher() {
    // Taken before anything in the folder changes, held by every program of the run.
    if (!ClaimProgramFolder(".")) {
        RefuseFolderInUse();
    }
    // The folder the run's programs look in for outside programs: their files
    // may be links into an installation, whose folder is not this one.
    if (char* here = getcwd(nullptr, 0); here != nullptr) {
        setenv("TARVELIN_PROGRAM_FOLDER", here, 1);
        std::free(here);
    }
    ClearWindowAndBottomRow();
    // An existing scores folder, a file that already has its working name: skipped.
    // The last failure is kept, to name the cause when the first builder cannot start.
    int failed = 0;
    OnError([&failed](int error) {
        failed = error;
        return ResumeNext();
    });
    MakeFolder("scores");
    int firstBuilderRenameError = 0;
    for (size_t step = 0; step < std::size(kProgramNames); ++step) {
        failed = 0;
        RenameFile(kProgramNames[step].hidden, kProgramNames[step].working);
        if (step == 0) firstBuilderRenameError = failed;
    }
    failed = 0;
    RunProgram("lexbld_9.exe");
    const int startError = failed;

    // A rename refused for another reason than a missing file or a taken name:
    // the hidden file is there, but it could not be given its working name.
    constexpr int kFileAlreadyExists = 58;
    const bool renameRefused = firstBuilderRenameError != 0 && !MeansMissing(firstBuilderRenameError) &&
                               firstBuilderRenameError != kFileAlreadyExists;
    if (renameRefused && MeansMissing(startError)) {
        ShowFailureScreen({"This file could not be given its working name.", "   QV-Rwrds.{E}",
                           FailureReason(firstBuilderRenameError, "write in the program folder")});
    } else if (MeansMissing(startError)) {
        // Whatever was missing, the screen names the first builder's hidden name.
        ShowStartFailure("QV-Rwrds.{E}", startError);
    } else {
        ShowStartFailure("LEXBLD_9.EXE", startError);
    }
    EndProgram();
}

}  // namespace tarvelin
