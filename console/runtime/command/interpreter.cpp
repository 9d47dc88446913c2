// SPDX-License-Identifier: GPL-3.0-or-later
// Running one command line: redirection, the built-ins, outside programs. The
// built-ins' output follows the redirection; the interpreter's own complaints
// about the line itself go to the screen, or back to a caller that tells them
// in its own way.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "command/command.h"
#include "console_state.h"
#include "file_opening.h"
#include "operation.h"
#include "console/paths.h"
#include "screen_internal.h"

namespace tarvelin {
namespace {

constexpr const char* kBadCommand = "Bad command or file name";

struct Output {
    enum class To { Screen, File, Nowhere } to = To::Screen;
    int fd = -1;
    std::string path;
    std::string pending;  // file output, written in one piece when the command ends
};

void Say(Output& out, std::string_view line) {
    if (out.to == Output::To::Screen) WriteLine(line);
    if (out.to == Output::To::File) {
        out.pending += line;
        out.pending += "\r\n";
    }
}

bool WriteWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return false;
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
    return true;
}

std::string DeleteMessage(int error) {
    switch (error) {
        case kFileNotFound: return "File not found";
        case kPathNotFound: return "Path not found";
        case kPermissionDenied: return "Access denied";
        default: {
            std::string meaning = ErrorMeaning(error);
            if (!meaning.empty() && meaning[0] >= 'a' && meaning[0] <= 'z')
                meaning[0] = static_cast<char>(meaning[0] - 32);
            return meaning;
        }
    }
}

void RunDel(const CommandLine& command, Output& out) {
    if (command.words.size() < 2) return Say(out, "Required parameter missing");
    if (command.words.size() > 2) return Say(out, "Too many parameters");
    if (int error = RemoveMatchingFiles(command.words[1])) Say(out, DeleteMessage(error));
}

void RunDir(const CommandLine& command, Output& out) {
    if (command.words.size() > 2) return Say(out, "Too many parameters");
    for (const std::string& line : DirectoryListing(command.words.size() == 2 ? command.words[1] : "")) {
        Say(out, line);
    }
}

// The interpreter's complaint about an outside program, on the screen or kept
// for the caller.
struct Complaint {
    Complaints to;
    std::string kept;
};

void Complain(Complaint& complaint, const std::string& onScreen, const std::string& inWords) {
    if (complaint.to == Complaints::OnScreen) WriteLine(onScreen);
    else if (complaint.kept.empty()) complaint.kept = inWords;
}

void RunOutside(const CommandLine& command, const Output& out, Complaint& complaint) {
    const std::string& name = command.words[0];
    std::string path = FindOutsideProgram(name);
    if (path.empty()) return Complain(complaint, kBadCommand, name + " was not found");
    // A simulated machine lives in this process's memory: nothing started
    // outside can join it. A caller that only needs the program to return gets that.
    if (dynamic_cast<SimulatedLink*>(Con().link) != nullptr) {
        if (complaint.to == Complaints::OnScreen) WriteLine("Cannot run outside programs here");
        return;
    }
    int output = out.fd;
    if (out.to == Output::To::Nowhere) output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    int error = RunOutsideProgram(path, command.words, output, Con().lastCommandExitCode);
    if (out.to == Output::To::Nowhere && output >= 0) close(output);
    if (error == ENOENT || error == ENOEXEC)
        Complain(complaint, kBadCommand, name + " is not a program that runs here");
    else if (error != 0) Complain(complaint, "Cannot execute " + name, name + " could not start: " + strerror(error));
    // An outside program that died of an error left its message for the
    // presenter; the caller goes on, so pass it on now and keep the run's end clean.
    char* message = Block().lastError;
    if (message[0] != '\0') {
        std::string text(message, strnlen(message, sizeof Block().lastError));
        Complain(complaint, text, name + " ended with an error: " + text);
        message[0] = '\0';
    }
}

}  // namespace

std::string InterpretCommand(std::string_view line, Complaints complaints) {
    CommandLine command = ParseCommandLine(line);
    Output out;
    Complaint complaint{complaints, {}};
    if (command.redirectTo) {
        if (command.redirectTo->empty()) {
            WriteLine("Syntax error");
            return {};
        }
        if (IsNullDevice(*command.redirectTo)) {
            out.to = Output::To::Nowhere;
        } else {
            std::string path = ResolvePath(*command.redirectTo);
            // "> FILE" makes the file anew, whatever stood at its name; ">>" adds
            // only to a regular file.
            int flags = O_WRONLY | O_CREAT | (command.appendToRedirect ? O_APPEND : O_TRUNC);
            int error = 0;
            out.fd = OpenAtName(path, flags, command.appendToRedirect ? AtTheName::Refuse : AtTheName::Replace, error);
            if (out.fd < 0) {
                WriteLine("File creation error");
                return {};
            }
            out.path = path;
            out.to = Output::To::File;
        }
    }
    if (!command.words.empty()) {
        const std::string& name = command.words[0];
        if (EqualNoCase(name, "dir")) {
            RunDir(command, out);
        } else if (EqualNoCase(name, "del")) {
            RunDel(command, out);
        } else {
            RunOutside(command, out, complaint);
        }
    }
    if (out.to == Output::To::File) {
        bool written = WriteWhole(out.fd, out.pending);
        if (close(out.fd) != 0) written = false;
        if (!written) {
            // Part of a listing would be read as all of it: a file made anew
            // here is not left half written.
            if (!command.appendToRedirect) unlink(out.path.c_str());
            WriteLine("Write fault");
        }
    }
    return complaint.kept;
}

}  // namespace tarvelin
