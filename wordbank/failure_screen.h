// SPDX-License-Identifier: GPL-3.0-or-later
// The screens a program of the start-up chain (the launcher and the builders)
// ends on when it cannot go on, in plain words.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvelin {

// True for the Console errors of a file that is not there (file not found,
// path not found).
bool MeansMissing(int errorNumber);

// Clears the window and row 25 in the colours in force, then prints the lines
// one a row from row 10, column 10.
void ShowFailureScreen(std::initializer_list<std::string_view> lines);

// Why a file step failed, as a sentence. `permissionFor` ends "There is no
// permission to ...", as in "start it".
std::string FailureReason(int errorNumber, std::string_view permissionFor);

// A program that could not be started: "This file is missing." over its name
// when it is not there, else the name and why it would not start.
void ShowStartFailure(std::string_view shownName, int errorNumber);

// A start refused because another run of Tarvelin holds the program folder, in
// 80 columns and the usual colours; the program ends with status 1.
[[noreturn]] void RefuseFolderInUse();

// A bank file that could not be written: which one, why, and whether the broken
// bank is gone. `folderIsAFile`: the folder of the bank is a plain file.
struct BankWriteFailure {
    std::string_view file;
    int errorNumber = 0;
};
void ShowBankWriteFailure(const BankWriteFailure& failure, bool folderIsAFile, bool bankDeleted);

}  // namespace tarvelin
