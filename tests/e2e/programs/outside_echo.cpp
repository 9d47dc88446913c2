// SPDX-License-Identifier: GPL-3.0-or-later
// An outside program for the command interpreter: outside_echo ROW TEXT... prints
// the texts at the start of that row of the caller's screen.
#include <cstdlib>
#include <string>

#include "console/console.h"

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [argc, argv] {
        using namespace tarvelin;
        if (argc < 2) return;
        std::string text;
        for (int i = 2; i < argc; ++i) text += std::string(i > 2 ? " " : "") + argv[i];
        Locate(std::atoi(argv[1]), 1);
        PrintText(text);
    });
}
