// SPDX-License-Identifier: GPL-3.0-or-later
// Checkpoint screens compared whole with the golden files under tests/e2e/golden/:
// the text and colours of the visible page, as ScreenDump prints them.
//
//   EXPECT_TRUE(MatchesGoldenScreen(run, "announcement"));
//   EXPECT_TRUE(MatchesGoldenScreen(run, "notice", {4, 25}));  // rows 1-3 vary
//
// TARVELIN_GOLDEN_UPDATE=1 writes each file from the screen instead of comparing
// (the test then fails, to say so); look at the change with `git diff` before
// committing it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace tarvelin {

inline std::vector<std::string> DumpLines(const std::string& dump) {
    std::vector<std::string> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct ScreenRows {
    int first = 1;
    int last = kScreenRows;
};

// The dump of the rows asked for: the first line, the ruler, then each row's
// text and colour line ("12|..." and "12: ...") in range.
inline std::string DumpOfRows(const std::string& dump, ScreenRows rows) {
    std::string kept;
    int line = 0;
    for (const std::string& text : DumpLines(dump)) {
        const bool rowLine = ++line > 2 && text.size() > 2 && (text[2] == '|' || text[2] == ':');
        const int row = rowLine ? std::atoi(text.c_str()) : 0;
        if (!rowLine || (row >= rows.first && row <= rows.last)) kept += text + "\n";
    }
    return kept;
}

inline ::testing::AssertionResult MatchesGoldenScreen(const RigRun& run, const std::string& name,
                                                      ScreenRows rows = {}) {
    const std::filesystem::path file = std::filesystem::path(TARVELIN_E2E_GOLDEN) / (name + ".screen");
    const std::string shown = DumpOfRows(ScreenDump(run, true), rows);
    if (std::getenv("TARVELIN_GOLDEN_UPDATE") != nullptr) {
        WriteFile(file, shown);
        return ::testing::AssertionFailure() << "wrote " << file.string();
    }
    if (!std::filesystem::exists(file)) {
        return ::testing::AssertionFailure()
               << "no golden screen " << file.string() << " (TARVELIN_GOLDEN_UPDATE=1 writes it)\n"
               << shown;
    }
    const std::string golden = FileText(file);
    if (golden == shown) return ::testing::AssertionSuccess();
    const std::vector<std::string> want = DumpLines(golden);
    const std::vector<std::string> got = DumpLines(shown);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "screen differs from " << file.string() << ":\n";
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string expected = i < want.size() ? want[i] : "";
        const std::string actual = i < got.size() ? got[i] : "";
        if (expected != actual) failure << "- " << expected << "\n+ " << actual << "\n";
    }
    return failure << "whole screen:\n" << shown;
}

}  // namespace tarvelin
