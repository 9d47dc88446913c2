// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the guide: finding the file and cutting it into lines that fit.
#include "utilities/qvdoc/document.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/paths.h"

namespace tarvelin {
namespace {

// Finds the guide and cuts its text into lines ready for the screen. LoadDocument reads the whole
// file and hands it to DocumentLines, which splits it at line feeds, takes off the heading mark
// and lets AddWrapped store each piece. Tabs are expanded before wrapping, because the width is
// counted in characters.
constexpr int kTabWidth = 8;

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string ExpandTabs(std::string_view line) {
    std::string out;
    for (char c : line) {
        if (c == '\t') {
            // At length 3 this adds 5 blanks, and at length 8 a full 8, so a tab always moves on.
            out.append(kTabWidth - out.size() % kTabWidth, ' ');
        } else {
            out += c;
        }
    }
    return out;
}

void AddWrapped(std::vector<DocumentLine>& lines, std::string text, bool heading) {
    while (static_cast<int>(text.size()) > kDocumentWidth) {
        // The search includes position 78, so a word that ends exactly at the width stays whole.
        // Without a usable blank the text is cut hard at 78, which also keeps the loop moving.
        size_t cut = text.rfind(' ', kDocumentWidth);
        if (cut == std::string::npos || cut == 0) cut = kDocumentWidth;
        lines.push_back({text.substr(0, cut), heading});
        size_t next = text.find_first_not_of(' ', cut);
        text = next == std::string::npos ? std::string() : text.substr(next);
    }
    lines.push_back({text, heading});
}

}  // namespace

std::string FindDocument(const std::string& programFolder) {
    if (!programFolder.empty()) {
        std::string beside = ResolvePath(programFolder + "/" + kDocumentName);
        if (IsFile(beside)) return beside;
    }
    std::string here = ResolvePath(kDocumentName);
    return IsFile(here) ? here : std::string();
}

std::vector<DocumentLine> DocumentLines(std::string_view text) {
    std::vector<DocumentLine> lines;
    size_t start = 0;
    // A line feed at the very end adds no extra line, while empty lines in between are kept.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        bool heading = line.substr(0, 2) == "# ";
        AddWrapped(lines, ExpandTabs(heading ? line.substr(2) : line), heading);
    }
    return lines;
}

std::vector<DocumentLine> LoadDocument(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        return {
            {std::string("The user's guide (") + kDocumentName + ") is neither next to qv-doc.exe nor in this folder.",
             false}};
    }
    return DocumentLines(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace tarvelin
