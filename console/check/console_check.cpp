// console-check [chart|colours|wide|keys|tones|graphics]: shows the check pages in
// turn, starting at the one named. Any key moves on, Esc leaves (on the key page
// Esc is echoed: two in a row move on).
#include <cstring>

#include "console/check/check_pages.h"
#include "console/console.h"

namespace {

using Page = tarvelin::CheckStep (*)();

struct NamedPage {
    const char* name;
    Page show;
};

constexpr NamedPage kPages[] = {
    {"chart", tarvelin::ShowCharacterChart}, {"colours", tarvelin::ShowColourChart},
    {"wide", tarvelin::ShowFortyColumns},    {"keys", tarvelin::ShowKeyEcho},         {"tones", tarvelin::ShowToneTest},
    {"graphics", tarvelin::ShowGraphicsTest},
};
constexpr int kPageCount = static_cast<int>(std::size(kPages));

}  // namespace

int main(int argc, char** argv) {
    int first = 0;
    for (int i = 0; i < kPageCount; ++i) {
        if (argc > 1 && std::strcmp(argv[1], kPages[i].name) == 0) first = i;
    }
    return tarvelin::RunConsoleProgram(argc, argv, [first] {
        for (int page = first; kPages[page].show() == tarvelin::CheckStep::Next; page = (page + 1) % kPageCount) {
        }
        tarvelin::SetColour(7, 0);
        tarvelin::ClearScreen();
    });
}
