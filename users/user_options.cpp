// SPDX-License-Identifier: GPL-3.0-or-later
// The user's options file beside the history file: one setting a line, "name
// value", ended by CR LF. A setting at its standard value has no line, so the
// file of a user who changed nothing says nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "results/user_files.h"
#include "users/setup_screens.h"

namespace tarvelin {
namespace {

// "Usr12345.PTS" keeps its user's options in "Usr12345.OPT".
std::string OptionsFileName(const SessionState& session) { return CompanionFileName(session.historyFileName, "OPT"); }

std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

// The file's lines without their ends; reading and keeping walk them alike.
std::vector<std::string> OptionLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(WithoutLineEnd(text.substr(at, end - at)));
        at = end + 1;
    }
    return lines;
}

}  // namespace

std::optional<std::string> ReadUserOption(const SessionState& session, std::string_view name) {
    if (session.historyFileName.empty()) return std::nullopt;
    const std::optional<std::string> text = ReadWholeFile(OptionsFileName(session));
    if (!text) return std::nullopt;
    const std::string prefix = std::string(name) + " ";
    for (const std::string& line : OptionLines(*text)) {
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    return std::nullopt;
}

void KeepUserOption(const SessionState& session, std::string_view name, std::string_view value) {
    if (session.historyFileName.empty()) return;
    const std::string fileName = OptionsFileName(session);
    const std::string text = ReadWholeFile(fileName).value_or("");
    const std::string prefix = std::string(name) + " ";
    std::string kept;
    for (const std::string& line : OptionLines(text)) {
        if (!line.empty() && line.rfind(prefix, 0) != 0) kept += line + "\r\n";
    }
    if (!value.empty()) kept += prefix + std::string(value) + "\r\n";
    ReplaceWholeFile(fileName, kept);
}

}  // namespace tarvelin
