// SPDX-License-Identifier: GPL-3.0-or-later
// LEXBLD_9: writes the first part of the word bank and starts LEXBLD10.
#include "console/console.h"
#include "wordbank/builder.h"

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] { tarvelin::RunBuilder(tarvelin::Lexbld9Design()); });
}
