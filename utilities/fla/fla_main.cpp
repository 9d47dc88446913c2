// SPDX-License-Identifier: GPL-3.0-or-later
// fla.exe, the screen-display utility.
#include <string>
#include <vector>

#include "console/console.h"
#include "utilities/fla/screen_utility.h"

// Passes the command-line words, without the program's name, to RunScreenUtility inside
// RunConsoleProgram, and calls EndProgram only for a nonzero exit code.
int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    return tarvelin::RunConsoleProgram(argc, argv, [&words] {
        if (const int exitCode = tarvelin::RunScreenUtility(words)) tarvelin::EndProgram(exitCode);
    });
}
