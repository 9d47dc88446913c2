// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: a simulated machine attached once per process,
// scratch folders, and a check that stops the run where a parser broke its word.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/machine/machine_link.h"

namespace tarvelin {

// A broken promise is a finding: libFuzzer keeps the input that caused it.
#define FUZZ_REQUIRE(condition)                                                            \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: required: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)

// The lines a file of ours reads, empty ones left out (an LF ends a line, a CR before it is dropped).
inline size_t NonEmptyLines(std::string_view bytes) {
    size_t lines = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) ++lines;
        at = end + 1;
    }
    return lines;
}

// The machine every Console operation of the run works on. Failing operations
// are skipped (as a program with an error handler that resumes would), so that
// bad input shows up as an error number, not as the end of the process.
inline void AttachFuzzMachine() {
    static SimulatedMachine* machine = [] {
        auto* m = new SimulatedMachine;
        AttachMachine(*m->link);
        OnError([](int) { return ResumeNext(); });
        return m;
    }();
    (void)machine;
}

// The error number the last failing operation raised (0: none since it was
// cleared), for targets that check which operations fail.
inline int lastError = 0;

// Installs a handler that records each error in `lastError` and resumes.
inline void RecordErrorsAndResume() {
    OnError([](int number) {
        lastError = number;
        return ResumeNext();
    });
}

// A fresh folder under the temporary folder, removed when the process ends.
inline std::filesystem::path MakeScratchRoot(const char* what) {
    std::string name =
        (std::filesystem::temp_directory_path() / (std::string("tarvelin-fuzz-") + what + "-XXXXXX")).string();
    FUZZ_REQUIRE(mkdtemp(name.data()) != nullptr);
    static std::filesystem::path root;
    root = name;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    });
    return root;
}

}  // namespace tarvelin
