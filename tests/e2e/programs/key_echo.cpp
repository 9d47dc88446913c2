// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the code of every key it reads, one per row ("0;59" for F1), until "q".
#include <string>

#include "console/console.h"

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] {
        using namespace tarvelin;
        ClearScreen();
        PrintLine("ready");
        for (;;) {
            SleepSeconds(0);
            std::string key = ReadKey();
            if (key.empty()) continue;
            auto code = [&key](size_t i) { return std::to_string(static_cast<unsigned char>(key[i])); };
            PrintLine(key.size() == 2 ? "0;" + code(1) : code(0));
            if (key == "q") return;
        }
    });
}
