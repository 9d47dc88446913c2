// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting a command line into words and a redirection, as a PC's interpreter does.
#include "command/command.h"
#include "console/paths.h"

namespace tarvelin {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

CommandLine ParseCommandLine(std::string_view line) {
    CommandLine command;
    size_t at = 0;
    auto skipBlanks = [&] {
        while (at < line.size() && IsBlank(line[at])) ++at;
    };
    auto word = [&] {
        size_t start = at;
        while (at < line.size() && !IsBlank(line[at]) && line[at] != '>') ++at;
        return std::string(line.substr(start, at - start));
    };
    for (skipBlanks(); at < line.size(); skipBlanks()) {
        if (line[at] == '>') {
            ++at;
            command.appendToRedirect = at < line.size() && line[at] == '>';
            if (command.appendToRedirect) ++at;
            skipBlanks();
            command.redirectTo = word();  // empty when the line ends here: a syntax error
        } else {
            command.words.push_back(word());
        }
    }
    return command;
}

bool IsNullDevice(std::string_view name) { return EqualNoCase(name, "nul") || EqualNoCase(name, "nul:"); }

}  // namespace tarvelin
