// SPDX-License-Identifier: GPL-3.0-or-later
// The user's guide that qv-doc.exe shows: a text file next to the program (or in
// the current folder), read into screen lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvelin {

constexpr const char* kDocumentName = "qv-doc.txt";
constexpr int kDocumentWidth = 78;  // columns 2 to 79

struct DocumentLine {
    std::string text;
    bool heading = false;  // a line written "# TITLE" in the file
};

// The document's path: next to the program in `programFolder`, else in the current
// folder (names matched without regard to case); empty when it is in neither.
std::string FindDocument(const std::string& programFolder);

// The lines of a document's text: "# " starts a heading; longer lines are wrapped
// at a blank; tabs are spread to columns of eight.
std::vector<DocumentLine> DocumentLines(std::string_view text);

// The lines of the file at `path`, or a line that says the guide is missing.
std::vector<DocumentLine> LoadDocument(const std::string& path);

}  // namespace tarvelin
