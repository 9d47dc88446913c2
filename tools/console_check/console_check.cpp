// SPDX-License-Identifier: GPL-3.0-or-later
// console-check [chart|colours|wide|keys|tones|graphics]: shows the check pages in
// turn, starting at the one named. Any key moves on, Esc leaves (on the key page
// Esc is echoed: two in a row move on).
#include <cstdio>
#include <cstring>

#include "tools/console_check/check_pages.h"
#include "console/console.h"

namespace {

using Page = tarvelin::CheckStep (*)();

struct NamedPage {
    const char* name;
    Page show;
};

constexpr NamedPage kPages[] = {
    {"chart", tarvelin::ShowCharacterChart}, {"colours", tarvelin::ShowColourChart},
    {"wide", tarvelin::ShowFortyColumns},    {"keys", tarvelin::ShowKeyEcho},
    {"tones", tarvelin::ShowToneTest},       {"graphics", tarvelin::ShowGraphicsTest},
};
constexpr int kPageCount = static_cast<int>(std::size(kPages));

void PrintUsage(std::FILE* to) {
    std::fputs("usage: console-check [", to);
    for (int i = 0; i < kPageCount; ++i) std::fprintf(to, "%s%s", i > 0 ? "|" : "", kPages[i].name);
    std::fputs("]\n  shows the check pages in turn from the one named; any key: next page, Esc: leave\n", to);
}

// The page of that name; -1 if none is called so.
int PageNamed(const char* name) {
    for (int i = 0; i < kPageCount; ++i) {
        if (std::strcmp(name, kPages[i].name) == 0) return i;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int first = argc == 1 ? 0 : argc == 2 ? PageNamed(argv[1]) : -1;
    if (first < 0) {
        const bool asked = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
        if (!asked && argc == 2) std::fprintf(stderr, "console-check: no check page or option called %s\n", argv[1]);
        if (!asked && argc > 2) std::fputs("console-check: one page name at most\n", stderr);
        PrintUsage(asked ? stdout : stderr);
        return asked ? 0 : 2;
    }
    return tarvelin::RunConsoleProgram(argc, argv, [first] {
        for (int page = first; kPages[page].show() == tarvelin::CheckStep::Next; page = (page + 1) % kPageCount) {
        }
        tarvelin::SetColour(7, 0);
        tarvelin::ClearScreen();
    });
}
