// SPDX-License-Identifier: GPL-3.0-or-later
// Where LEXBLD_9 and LEXBLD10 differ, in one place.
#include "wordbank/builder.h"
#include "wordbank/word_lists.h"

namespace tarvelin {
namespace {

// The first field of LEXBLD_9's header row.
std::string NoticeLine() {
    // A reader of its own, so taking the header row here does not move the one RunBuild reads its
    // passes from.
    SourceListReader list{TestWordList()};
    return ReadSourceRow(list).headword;
}

}  // namespace

BuilderDesign Lexbld9Design() {
    BuilderDesign design;
    design.wordList = TestWordList();  // the header row, then the test words
    design.noticeLine = NoticeLine();
    design.firstPass = 1;
    // From 1 to 802 in steps of 3 makes 801 / 3 + 1 = 268 passes, one row each.
    design.lastPass = 802;
    // The first pass raises this to 0 for the header row, so the first test word is record 1 and
    // the last pass ends on record 267.
    design.firstRecordCounter = -1;
    design.startsAtHandoffWord = false;
    design.startsBankEmpty = true;
    design.storesHandoffWord = true;
    design.clearsScreenFirst = true;
    design.blanksRowsBeforeFirstPass = false;
    design.nextProgram = "lexbld10.exe";
    design.deleteCommands = {"del scores\\WrdBnk2.bin > nul", "del scores\\WrdFnd2.bin > nul"};
    design.progressRow = 12;
    design.progressTemplate = "####";
    design.progressBeforeRead = false;
    design.clearedRows = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    design.leadingBlank = false;
    design.headwordRow = 14;
    design.headwordOnTwoRows = false;
    return design;
}

BuilderDesign Lexbld10Design() {
    BuilderDesign design;
    design.wordList = WordPartList();
    design.noticeLine = NoticeLine();  // the same check; this list has no header row
    design.firstPass = 803;
    design.lastPass = 1053;
    // Goes on from the last record of Lexbld9Design, so it must follow any change to the passes
    // there. The 84 passes from 803 to 1052 give records 268 to 351.
    design.firstRecordCounter = 267;
    // Needs the position left by storesHandoffWord in the other design; starting at 1 would write
    // over its texts.
    design.startsAtHandoffWord = true;
    design.startsBankEmpty = false;
    design.storesHandoffWord = false;
    design.clearsScreenFirst = false;
    design.blanksRowsBeforeFirstPass = true;
    design.nextProgram = "tarvelin.exe";
    design.deleteCommands = {"del scores\\WrdBnk4.bin > nul", "del scores\\WrdFnd4.bin > nul"};
    design.progressRow = 11;
    design.progressTemplate = " ####";
    design.progressBeforeRead = true;
    // Row 11 is left out because this design draws the count there before the rows are cleared.
    design.clearedRows = {10, 13, 14, 15, 16, 17, 18, 19};
    design.leadingBlank = true;
    design.headwordRow = 13;
    design.headwordOnTwoRows = true;
    return design;
}

}  // namespace tarvelin
