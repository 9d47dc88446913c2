// SPDX-License-Identifier: GPL-3.0-or-later
// Error numbers, the installed handler, and the end of a program that meets an
// error no handler takes.
#include <cstdio>
#include <cstring>

#include "console_state.h"
#include "operation.h"

namespace tarvelin {

// Settles what becomes of an error number: its text, an exception, a handler's answer, or the end
// of the program. DispatchError hands the number to the installed handler and returns its answer,
// or ends the program by throwing ProgramEnded. The slot errorBeingHandled links the calls: set
// while a handler runs, it makes a second dispatched error fatal and lets ResumeNext succeed.
const char* ErrorMeaning(int errorNumber) {
    struct Meaning {
        int number;
        const char* text;
    };
    static constexpr Meaning kMeanings[] = {
        {kIllegalFunctionCall, "illegal function call"},
        {kSubscriptOutOfRange, "subscript out of range"},
        {kTypeMismatch, "type mismatch"},
        {kResumeWithoutError, "resume without error"},
        {kBadFileNameOrNumber, "bad file name or number"},
        {kFileNotFound, "file not found"},
        {kBadFileMode, "bad file mode"},
        {kFileAlreadyOpen, "file already open"},
        {kDeviceIoError, "device input/output error"},
        {kFileAlreadyExists, "file already exists"},
        {kDiskFull, "disk full"},
        {kInputPastEnd, "input past end of file"},
        {kBadRecordNumber, "bad record number"},
        {kBadFileName, "bad file name"},
        {kTooManyFiles, "too many files"},
        {kPermissionDenied, "permission denied"},
        {kDiskNotReady, "disk not ready"},
        {kRenameAcrossDisks, "rename across disks"},
        {kPathFileAccessError, "path/file access error"},
        {kPathNotFound, "path not found"},
    };
    for (const Meaning& m : kMeanings) {
        if (m.number == errorNumber) return m.text;
    }
    return "unprintable error";
}

void Fail(int errorNumber) { throw ConsoleError{errorNumber}; }

namespace {

[[noreturn]] void EndWithError(int errorNumber) {
    // Written before the throw, so the text is in place when ProgramEnded is caught; a text too
    // long for lastError is cut to fit.
    std::snprintf(Block().lastError, sizeof Block().lastError, "Error %d: %s", errorNumber, ErrorMeaning(errorNumber));
    throw ProgramEnded{1};
}

}  // namespace

ErrorResume DispatchError(int errorNumber) {
    ConsoleState& con = Con();
    // An error inside the error handler itself, or with none installed, ends the program.
    if (!con.errorHandler || con.errorBeingHandled != 0) EndWithError(errorNumber);
    ErrorHandler handler = con.errorHandler;  // the handler may install another
    // Clears the slot even when the handler leaves by an exception; otherwise the next error would
    // count as one inside a handler and end the program.
    struct Handling {
        int& slot;
        ~Handling() { slot = 0; }
    } handling{con.errorBeingHandled};
    con.errorBeingHandled = errorNumber;
    return handler(errorNumber);
}

void OnError(ErrorHandler handler) { Con().errorHandler = std::move(handler); }

void RaiseError(int errorNumber) {
    SafePoint();
    // The handler's answer is dropped here: if it returns at all, the caller simply goes on.
    DispatchError(errorNumber);
}

ErrorResume ResumeNext() {
    // Outside a handler this is an error itself, so the result is whatever the installed handler
    // answers to it.
    if (Con().errorBeingHandled == 0) return DispatchError(kResumeWithoutError);
    return ErrorResume::Next;
}

}  // namespace tarvelin
