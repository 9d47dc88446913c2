// SPDX-License-Identifier: GPL-3.0-or-later
// The console's own command interpreter (never a shell): the built-ins "dir" and
// "del", "> FILE", ">> FILE" and "> nul" redirection, and outside programs found
// by name in the current folder, then in the program folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelin {

struct CommandLine {
    std::vector<std::string> words;         // the command and its arguments, split at blanks
    std::optional<std::string> redirectTo;  // absent: the screen
    bool appendToRedirect = false;          // ">>"
};

CommandLine ParseCommandLine(std::string_view line);
bool IsNullDevice(std::string_view name);

// The lines "dir PATTERN" writes (without line ends): a heading, one line per
// matching file whose name fits eight characters and a three-character
// extension, and the totals.
std::vector<std::string> DirectoryListing(std::string_view pattern);

// The folder the programs were installed in: $TARVELIN_PROGRAM_FOLDER, else the
// folder of the running executable.
std::string ProgramFolder();
// The file an outside command names ("fla", "FLA.EXE", "qv-doc.exe"), in the
// current folder, then the program folder; empty when there is none, and for
// a name with a folder in it ("/bin/sh", "..\qvq").
std::string FindOutsideProgram(std::string_view name);
// Starts the program with the words as its arguments (no shell, no globbing),
// its standard output on `outputFd` (-1: inherited), and waits for it to end,
// keeping its exit code. Returns 0, or the errno of a start that failed.
int RunOutsideProgram(const std::string& path, const std::vector<std::string>& words, int outputFd, int& exitCode);

// Runs one command line. Problems are the interpreter's messages, never errors
// of the calling program. An outside program that cannot be found, started or
// ended well is told on the screen, or kept in words and returned ("" when
// there was nothing to tell).
enum class Complaints { OnScreen, Kept };
std::string InterpretCommand(std::string_view line, Complaints complaints = Complaints::OnScreen);

}  // namespace tarvelin
