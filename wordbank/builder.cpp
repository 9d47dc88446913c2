// The builder program and its build, the same for LEXBLD_9 and LEXBLD10.
#include "wordbank/builder.h"

#include <cmath>
#include <cstdint>

#include "console/console.h"
#include "wordbank/bank_files.h"
#include "wordbank/loading_screen.h"
#include "wordbank/meaning.h"

namespace tarvelin {
namespace {

void RunPass(const BuilderDesign& design, BuilderState& state, SourceListReader& list) {
    if (design.progressBeforeRead) {
        ShowProgressLabel(design);
        ShowProgressCount(design, state.recordCounter + 1);
        SetColour(2, 4);
    }
    SourceRow row = ReadSourceRow(list);
    ShowNotice(design, row.headword, state.passCounter);
    ClearPassRows(design);
    if (!design.progressBeforeRead) ShowProgressLabel(design);
    ShowMeaning(design, PickMeaning(row.definitions));
    ShowHeadword(design, row.headword);
    SetCursor(CursorVisibility::Visible, 7, 0);

    ApplySpeedKeys(state.speedMode, static_cast<int>(row.headword.size() + row.definitions.size()));

    state.recordCounter += 1;
    // The header row of LEXBLD_9 comes out as record 0: that index write fails
    // and is skipped, while its text stays at the start of the bank text.
    state.writePosition = static_cast<double>(WriteBankEntry(
        std::lrint(state.recordCounter), std::lrint(state.writePosition), {row.headword, row.definitions}));
    if (!design.progressBeforeRead) ShowProgressCount(design, state.recordCounter);
    SetColour(2, 4);
}

}  // namespace

void RunBuild(const BuilderDesign& design, BuilderState& state) {
    if (design.clearsScreenFirst) ClearWindowAndBottomRow();
    // Coming from the 80-column launcher this clears the screen; LEXBLD10 keeps
    // the last screen of LEXBLD_9.
    SetTextWidth(40);
    SetColour(0, 7);
    DrawSpeedCross();

    OpenFile(kBuilderBankTextName, FileMode::Binary, kBankTextChannel);
    OpenFile(kBuilderBankIndexName, FileMode::Random, kBankIndexChannel, kIndexRecordLength);
    if (!design.startsAtHandoffWord) state.writePosition = 1;

    SetColour(4, 2);
    if (design.blanksRowsBeforeFirstPass) {
        SetColour(2, 4);
        BlankRows(10, 19);
    }
    SourceListReader list{design.wordList};
    for (state.passCounter = design.firstPass; state.passCounter <= design.lastPass; state.passCounter += 3) {
        RunPass(design, state, list);
    }
    FlushAllFiles();
}

void RunBuilder(const BuilderDesign& design) {
    BuilderState state;
    state.recordCounter = design.firstRecordCounter;
    if (design.startsAtHandoffWord) state.writePosition = LoadHandoffWord();
    // Every failing step is skipped: the build always runs to its end.
    OnError([](int) { return ResumeNext(); });
    SetCursor(CursorVisibility::Visible, 7, 0);
    SetColour(15, 0);
    RunBuild(design, state);
    if (design.storesHandoffWord) StoreHandoffWord(static_cast<uint16_t>(std::lrint(state.writePosition)));

    OnError([&design](int) -> ErrorResume {
        for (std::string_view command : design.deleteCommands) RunCommand(command);
        EndProgram();
    });
    RunProgram(design.nextProgram);
    EndProgram();
}

}  // namespace tarvelin
