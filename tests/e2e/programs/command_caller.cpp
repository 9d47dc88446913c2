// SPDX-License-Identifier: GPL-3.0-or-later
// command_caller FOLDER COMMAND...: changes into FOLDER, runs each command line
// with the cursor at the start of row 2, 3, ..., then says it went on.
#include <string>
#include <vector>

#include "console/console.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return tarvelin::RunConsoleProgram(argc, argv, [&arguments] {
        using namespace tarvelin;
        ClearScreen();
        if (arguments.empty()) return;
        ChangeFolder(arguments[0]);
        for (size_t i = 1; i < arguments.size(); ++i) {
            Locate(static_cast<int>(i) + 1, 1);
            RunCommand(arguments[i]);
        }
        Locate(20, 1);
        PrintText("caller went on");
    });
}
