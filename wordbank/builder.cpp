// SPDX-License-Identifier: GPL-3.0-or-later
// The builder program and its build, the same for LEXBLD_9 and LEXBLD10.
#include "wordbank/builder.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "console/console.h"
#include "console/folder_lock.h"
#include "wordbank/bank_files.h"
#include "wordbank/loading_screen.h"
#include "wordbank/meaning.h"

namespace tarvelin {
namespace {

// The word bank builder's colours.
constexpr ColourPair kMeaningText{Green, Red};
constexpr ColourPair kDosScreen{White, Black};
constexpr ColourPair kSpeedCross{Black, White};
constexpr ColourPair kHeadwordText{Red, Green};
constexpr ColourPair kBuildText{BrightWhite, Black};

// Runs a step on a bank file; the program's error handler tells its failure
// from those of the screen by bankFileInUse.
template <class Step>
void OnBankFile(BuilderState& state, std::string_view file, Step step) {
    state.bankFileInUse = file;
    step();
    state.bankFileInUse = {};
}

void RunPass(const BuilderDesign& design, BuilderState& state, SourceListReader& list) {
    if (design.progressBeforeRead) {
        ShowProgressLabel(design);
        ShowProgressCount(design, state.recordCounter + 1);
        SetColour(kMeaningText);
    }
    SourceRow row = ReadSourceRow(list);
    ShowNotice(design, row.headword, state.passCounter);
    ClearPassRows(design);
    if (!design.progressBeforeRead) {
        // The count of the entry on screen, drawn before its pause so that it is seen.
        ShowProgressLabel(design);
        ShowProgressCount(design, state.recordCounter + 1);
    }
    ShowMeaning(design, PickMeaningEvenly(row.definitions));
    ShowHeadword(design, row.headword);
    SetCursor(CursorVisibility::Visible, 7, 0);

    ApplySpeedKeys(state.speedMode, static_cast<int>(row.headword.size() + row.definitions.size()));

    state.recordCounter += 1;
    const WordEntry entry{row.headword, row.definitions};
    const BankIndexRecord place = PlaceBankEntry(std::lrint(state.writePosition), entry);
    OnBankFile(state, kBuilderBankTextName, [&] { WriteBankTexts(place, entry); });
    // The header row of LEXBLD_9 comes out as record 0: that index write fails
    // as intended and is skipped, while its text stays at the start of the bank text.
    const long recordNumber = std::lrint(state.recordCounter);
    OnBankFile(state, recordNumber >= 1 ? kBuilderBankIndexName : std::string_view{},
               [&] { WriteIndexRecord(recordNumber, place); });
    state.writePosition = static_cast<double>(place.defStart) + place.defLength;
    SetColour(kMeaningText);
}

void OpenBank(const BuilderDesign& design, BuilderState& state) {
    if (design.startsBankEmpty) {
        // Binary and Random opens keep what lies beyond the bytes written.
        OnBankFile(state, kBuilderBankTextName, [] {
            OpenFile(kBuilderBankTextName, FileMode::Output, kBankTextChannel);
            CloseFile(kBankTextChannel);
        });
        OnBankFile(state, kBuilderBankIndexName, [] {
            OpenFile(kBuilderBankIndexName, FileMode::Output, kBankIndexChannel);
            CloseFile(kBankIndexChannel);
        });
    }
    OnBankFile(state, kBuilderBankTextName, [] { OpenFile(kBuilderBankTextName, FileMode::Binary, kBankTextChannel); });
    OnBankFile(state, kBuilderBankIndexName,
               [] { OpenFile(kBuilderBankIndexName, FileMode::Random, kBankIndexChannel, kIndexRecordLength); });
}

void CloseBank(BuilderState& state) {
    FlushAllFiles();
    // Closed here rather than by the next program's start, so that a failing close counts.
    OnBankFile(state, kBuilderBankTextName, [] { CloseFile(kBankTextChannel); });
    OnBankFile(state, kBuilderBankIndexName, [] { CloseFile(kBankIndexChannel); });
}

// True when `name` is a plain file (opening a folder fails).
bool IsPlainFile(std::string_view name) {
    bool failed = false;
    OnError([&failed](int) {
        failed = true;
        return ResumeNext();
    });
    int channel = FreeChannel();
    OpenFile(name, FileMode::Input, channel);
    if (!failed) CloseFile(channel);
    return !failed;
}

// Deletes both bank files; false when one that is there stays.
bool DeleteBank() {
    bool kept = false;
    OnError([&kept](int error) {
        if (!MeansMissing(error)) kept = true;
        return ResumeNext();
    });
    DeleteFiles(kBuilderBankTextName);
    DeleteFiles(kBuilderBankIndexName);
    return !kept;
}

// The failure screens are written for 80 columns, in the usual colours.
void SwitchToFailureScreen() {
    SetColour(kDosScreen);
    SetTextWidth(80);
}

std::string InCapitals(std::string_view name) {
    std::string capitals(name);
    for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return capitals;
}

}  // namespace

void RunBuild(const BuilderDesign& design, BuilderState& state) {
    if (design.clearsScreenFirst) ClearWindowAndBottomRow();
    // Coming from the 80-column launcher this clears the screen; LEXBLD10 keeps
    // the last screen of LEXBLD_9.
    SetTextWidth(40);
    SetColour(kSpeedCross);
    DrawSpeedCross();

    OpenBank(design, state);
    if (!design.startsAtHandoffWord) state.writePosition = 1;

    SetColour(kHeadwordText);
    if (design.blanksRowsBeforeFirstPass) {
        SetColour(kMeaningText);
        BlankRows(10, 19);
    }
    SourceListReader list{design.wordList};
    for (state.passCounter = design.firstPass; state.passCounter <= design.lastPass; state.passCounter += 3) {
        RunPass(design, state, list);
    }
    CloseBank(state);
}

void RunBuilder(const BuilderDesign& design) {
    // Inherited from the launcher; a builder started by hand takes it itself.
    if (!ClaimProgramFolder(".")) {
        RefuseFolderInUse();
    }
    BuilderState state;
    state.recordCounter = design.firstRecordCounter;
    if (design.startsAtHandoffWord) state.writePosition = LoadHandoffWord();
    // Every failing step is skipped: the build always runs to its end. A failed
    // bank write is kept to be told afterwards.
    OnError([&state](int error) {
        if (!state.bankFileInUse.empty() && !state.bankFailure)
            state.bankFailure = BankWriteFailure{state.bankFileInUse, error};
        return ResumeNext();
    });
    SetCursor(CursorVisibility::Visible, 7, 0);
    SetColour(kBuildText);
    RunBuild(design, state);
    if (design.storesHandoffWord) StoreHandoffWord(static_cast<uint16_t>(std::lrint(state.writePosition)));

    if (state.bankFailure) {
        const bool folderIsAFile = IsPlainFile("scores");
        const bool deleted = DeleteBank();
        SwitchToFailureScreen();
        ShowBankWriteFailure(*state.bankFailure, folderIsAFile, deleted);
        EndProgram();
    }

    int startError = 0;
    OnError([&startError](int error) {
        startError = error;
        return ResumeNext();
    });
    RunProgram(design.nextProgram);
    // Still here: the next program could not be started.
    for (std::string_view command : design.deleteCommands) RunCommand(command);
    SwitchToFailureScreen();
    ShowStartFailure(InCapitals(design.nextProgram), startError);
    EndProgram();
}

}  // namespace tarvelin
