// SPDX-License-Identifier: GPL-3.0-or-later
// LEXBLD10: appends the word parts to the word bank and starts the drill program.
#include "console/console.h"
#include "wordbank/builder.h"

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] { tarvelin::RunBuilder(tarvelin::Lexbld10Design()); });
}
