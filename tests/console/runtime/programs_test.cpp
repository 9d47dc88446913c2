// SPDX-License-Identifier: GPL-3.0-or-later
// Programs: starting one in place of this one, the end of a program, a fresh
// start, and the handoff word.
#include <gtest/gtest.h>

#include <fcntl.h>

#include "console/console.h"
#include "console_state.h"
#include "tests/console/scratch_folder.h"

namespace tarvelin {
namespace {

using Programs = ScratchFolderConsole;

TEST_F(Programs, RunProgramOfAMissingFileRaisesAnErrorAndTheProgramGoesOn) {
    std::vector<int> errors;
    OnError([&](int number) {
        errors.push_back(number);
        return ResumeNext();
    });
    OpenFile("kept.txt", FileMode::Output, 1);
    RunProgram("lexbld10.exe");
    RunProgram("nowhere\\tarvelin.exe");
    StoreHandoffWord(1);  // the program goes on with its next step
    EXPECT_EQ(errors, (std::vector<int>{53, 76}));
    EXPECT_EQ(FreeChannel(), 2) << "a program that did not start keeps its files";
}

TEST_F(Programs, RunProgramClosesFilesAndStartsTheFileOfAnyCase) {
    Put("LEXBLD10.EXE", "program");
    OpenFile("bank.bin", FileMode::Binary, 1);
    int fd = Con().files.channels[1].fd;
    try {
        RunProgram("lexbld10.exe");
        ADD_FAILURE() << "the program was not started";
    } catch (const ProgramStartedInPlace& started) {
        EXPECT_EQ(started.path, "LEXBLD10.EXE");
    }
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "closed before the start";
    EXPECT_EQ(FreeChannel(), 1);
}

TEST_F(Programs, TheHandoffWordIsKeptByTheMachineForTheNextProgram) {
    StoreHandoffWord(16342);
    EXPECT_EQ(machine.block->handoffWord, 16342);
    DetachMachine();  // the program ends; the next attaches
    AttachMachine(*machine.link);
    EXPECT_EQ(LoadHandoffWord(), 16342);
    StoreHandoffWord(65535);
    EXPECT_EQ(LoadHandoffWord(), 65535);
}

TEST_F(Programs, EndProgramClosesFilesAndEndsWithCodeZero) {
    OpenFile("a.txt", FileMode::Append, 1);
    int fd = Con().files.channels[1].fd;
    try {
        EndProgram();
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.exitCode, 0);
    }
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

}  // namespace
}  // namespace tarvelin
