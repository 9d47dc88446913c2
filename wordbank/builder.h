// SPDX-License-Identifier: GPL-3.0-or-later
// The word-bank builders LEXBLD_9 and LEXBLD10: one design, built twice. A
// BuilderDesign holds every point in which the two differ; RunBuilder is the
// program of either.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wordbank/failure_screen.h"
#include "wordbank/source_rows.h"
#include "wordbank/speed_keys.h"

namespace tarvelin {

struct BuilderDesign {
    std::string_view wordList;
    std::string noticeLine;  // shown on row 25 when a row's headword is this text
    // Each pass reads one row; the pass counter steps by 3 from first to last.
    double firstPass = 1;
    double lastPass = 802;
    double firstRecordCounter = -1;    // the number of the record before the first one written
    bool startsAtHandoffWord = false;  // else the first write position is 1
    bool startsBankEmpty = false;      // no tail of a longer old bank may survive
    bool storesHandoffWord = false;
    bool clearsScreenFirst = false;          // before switching to 40 columns
    bool blanksRowsBeforeFirstPass = false;  // rows 10 to 19 in 2 on 4
    std::string_view nextProgram;
    std::array<std::string_view, 2> deleteCommands;  // when the next program cannot start
    int progressRow = 12;
    std::string_view progressTemplate = "####";
    bool progressBeforeRead = false;  // else the count is shown after the entry is written
    std::vector<int> clearedRows;
    bool leadingBlank = false;  // in front of the meaning and the headword
    int headwordRow = 14;
    bool headwordOnTwoRows = false;  // long headwords split onto headwordRow + 1
};

BuilderDesign Lexbld9Design();
BuilderDesign Lexbld10Design();

struct BuilderState {
    double passCounter = 0;
    double recordCounter = 0;  // the number of the last record written
    double writePosition = 1;  // in the bank text, for the next entry
    SpeedMode speedMode = SpeedMode::Fast;
    // While a step on a bank file runs, that file; the first such step that failed.
    std::string_view bankFileInUse;
    std::optional<BankWriteFailure> bankFailure;
};

// The build alone: the loading screen, one pass per row, the files flushed and
// closed.
void RunBuild(const BuilderDesign& design, BuilderState& state);

// The whole program: the build, the handoff word, the next program started in
// its place, and the end. Every failing step is skipped, but a bank that could
// not be written is deleted and told on the screen instead of handed on; a next
// program that cannot start gets the delete commands and its own screen.
[[noreturn]] void RunBuilder(const BuilderDesign& design);

}  // namespace tarvelin
