// SPDX-License-Identifier: GPL-3.0-or-later
// Checkpoint screens compared whole with the golden files under tests/e2e/golden/:
// the text and colours of the visible page, as ScreenDump prints them.
//
//   EXPECT_TRUE(MatchesGoldenScreen(run, "announcement"));
//   EXPECT_TRUE(MatchesGoldenScreen(run, "statistics", {{4, 5, 12}}));  // today's date
//
// A run seeded (`RigRun::seed`) draws the same words every time, so a screen is
// whole; only what the clock's time sets is left unread, cell by cell.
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

inline ::testing::AssertionResult MatchesGoldenScreen(const RigRun& run, const std::string& name,
                                                      const std::vector<CellSpan>& unread = {}) {
    const std::filesystem::path file = std::filesystem::path(TARVELIN_E2E_GOLDEN) / (name + ".screen");
    const std::string shown = ScreenDump(run, true, unread);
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
