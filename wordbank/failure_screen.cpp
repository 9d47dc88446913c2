// SPDX-License-Identifier: GPL-3.0-or-later
// The failure screens of the start-up chain and their wording.
#include "wordbank/failure_screen.h"

#include "console/console.h"

namespace tarvelin {
namespace {

// The failure screen's colours.
constexpr ColourPair kDosScreen{White, Black};

constexpr int kFirstRow = 10;
constexpr int kColumn = 10;

}  // namespace

bool MeansMissing(int errorNumber) { return errorNumber == kFileNotFound || errorNumber == kPathNotFound; }

void ShowFailureScreen(std::initializer_list<std::string_view> lines) {
    ClearWindowAndBottomRow();
    int row = kFirstRow;
    for (std::string_view line : lines) {
        // Each line needs its own Locate to begin in column 10; the longest screen here has five
        // lines and takes rows 10 to 14.
        Locate(row++, kColumn);
        PrintLine(line);
    }
}

// An error without a case is told by its number alone, so a caller with better words for one, as
// ShowStartFailure has for a missing file, must test for it before calling.
std::string FailureReason(int errorNumber, std::string_view permissionFor) {
    switch (errorNumber) {
        case kDiskFull: return "The disk is full.";
        case kPermissionDenied: return "There is no permission to " + std::string(permissionFor) + ".";
        case kDeviceIoError: return "The disk could not be read or written.";
        case kDiskNotReady: return "The disk is not ready.";
        case kTooManyFiles: return "Too many files are open.";
        default: return "It failed with error " + std::to_string(errorNumber) + ".";
    }
}

void ShowStartFailure(std::string_view shownName, int errorNumber) {
    // Held in a local because ShowFailureScreen takes views, and the characters must outlive the
    // call.
    const std::string name = "   " + std::string(shownName);
    if (MeansMissing(errorNumber)) {
        ShowFailureScreen({"This file is missing.", name, "You should probably re-install Tarvelin."});
        return;
    }
    // A file that is there but is no program gives "bad file name".
    const std::string reason = errorNumber == kBadFileName ? "It is not a program that can be started."
                                                           : FailureReason(errorNumber, "start it");
    ShowFailureScreen({"This file could not be started.", name, reason, "You should probably re-install Tarvelin."});
}

void RefuseFolderInUse() {
    // Set here because RunBuilder can call this before it has set up any screen; the other two
    // failure screens rely on their caller for colours and width.
    SetColour(kDosScreen);
    SetTextWidth(80);
    ShowFailureScreen({"Tarvelin is already running from this folder, in another terminal.",
                       "Nothing has been changed here.",
                       "Go on with it there, or end it there and start Tarvelin again."});
    // The same status as the tarvelin command's own refusal.
    EndProgram(1);
}

void ShowBankWriteFailure(const BankWriteFailure& failure, bool folderIsAFile, bool bankDeleted) {
    std::string reason;
    // A path below scores is not found when the folder is absent, but also when a plain file has
    // its name, so folderIsAFile decides the sentence.
    if (failure.errorNumber == kPathNotFound) {
        reason = folderIsAFile ? "scores is a file, not a folder." : "The folder scores is missing.";
    } else {
        reason = FailureReason(failure.errorNumber, "write this file or the folder scores");
    }
    // The indented file name is a temporary that lives until this whole call ends, so the views in
    // the list are valid only during ShowFailureScreen.
    ShowFailureScreen(
        {"The word bank could not be written.", "   " + std::string(failure.file), reason,
         bankDeleted ? "The unfinished word bank has been deleted." : "The unfinished word bank could not be deleted.",
         "Start Tarvelin again once this is put right."});
}

}  // namespace tarvelin
