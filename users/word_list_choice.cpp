// SPDX-License-Identifier: GPL-3.0-or-later
// The word list a user drills: the standard bank or a list of the user's own
// from the lists folder, stepped through with F6 on the set-up and kept in the
// user's options file. A list with faults is told on a screen of its own.
#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_press.h"
#include "console/paths.h"
#include "console/glyphs.h"
#include "console/screen_kit.h"
#include "users/setup_screens.h"
#include "users/users.h"
#include "wordlists/code_page.h"
#include "wordlists/list_folder.h"

namespace tarvelin {
namespace {

// The word-list choice's colours.
constexpr ColourPair kScreen{BrightWhite, Blue};
constexpr ColourPair kTitleBar{Yellow, Red};  // the title, and the reading notice
constexpr ColourPair kFaults{White, Blue};
constexpr ColourPair kLogNote{LightCyan, Blue};
constexpr ColourPair kKeyBar{Black, White};

constexpr std::string_view kSettingName = "word list";
// Sixteen lines from row 6 end on row 21, which leaves row 22 blank above the log note on row 23;
// raising either number has to keep clear of that note.
constexpr int kFaultsPerPage = 16;
constexpr int kFirstFaultRow = 6;

// The step only records the current folder while InProgramFolder stands in the program folder, so
// the path still holds after the return to scores.
std::filesystem::path ListsFolderOfRun() {
    std::string programFolder;
    InProgramFolder([&programFolder] { programFolder = CurrentFolder(); });
    return ListsFolder(programFolder);
}

// The reason as the screen can show it (a word from the file may hold any letter).
std::string Shown(const std::string& text, size_t width) {
    // Converted before it is measured, so that the width counts characters as the screen shows
    // them.
    std::string shown = ToCodePage437(text).text;
    // The three dots count towards the width: at 76, a text of 80 characters keeps 73 and the
    // dots. The width must be at least 3, or the unsigned subtraction wraps round.
    if (shown.size() > width) shown = shown.substr(0, width - 3) + "...";
    return shown;
}

void DrawAccountPage(const WordList& list, int page, int pages) {
    SetTextWindow(1, 25);
    SetColour(kScreen);
    ClearScreen();
    SetColour(kTitleBar);
    PrintAt(1, 1, std::string(80, ' '));
    PrintCentred(1, Shown("Word List " + list.name, 76));
    SetColour(kScreen);
    if (!list.refusal.empty()) {
        PrintAt(3, 3, Shown("This list cannot be used: " + list.refusal + ".", 76));
        PrintAt(4, 3, "The drill goes on with the standard word bank.");
    } else {
        const size_t left = list.faults.size();
        PrintAt(3, 3,
                std::to_string(list.entries.size()) + " words taken; " + std::to_string(left) +
                    (left == 1 ? " line was" : " lines were") + " left out:");
    }
    if (pages > 1) {
        const std::string pageText = "page " + std::to_string(page + 1) + " of " + std::to_string(pages);
        // Set by its right end: "page 1 of 3" has 11 characters, so it starts in column 68 and
        // ends in column 78.
        PrintAt(3, 79 - static_cast<int>(pageText.size()), pageText);
    }
    SetColour(kFaults);
    // Pages count from 0 here and from 1 on the screen: page 1 starts with faults[16], drawn on
    // row 6 again.
    const size_t first = static_cast<size_t>(page) * kFaultsPerPage;
    for (size_t i = first; i < list.faults.size() && i < first + kFaultsPerPage; ++i) {
        const ListFault& fault = list.faults[i];
        PrintAt(kFirstFaultRow + static_cast<int>(i - first), 3,
                Shown("Line " + std::to_string(fault.line) + ": " + fault.reason, 76));
    }
    SetColour(kLogNote);
    PrintAt(23, 3, Shown("The same account is in lists\\" + list.name + ".log; the list itself is unchanged.", 76));
    SetColour(kKeyBar);
    PrintAt(25, 1, std::string(80, ' '));
    PrintCentred(25, pages > 1
                         ? std::string("<PgUp PgDn ") + kUpArrow + " " + kDownArrow + "=Pages>  <Enter or Esc=Back>"
                         : "<Enter or Esc=Back>");
    SetColour(kScreen);
    Locate(25, 1);
}

// The faults of a list, or why it was refused, until Enter or Esc.
void ShowListAccount(const WordList& list) {
    {
        // Esc is one of the keys that close this screen, so its trap is off while the loop waits
        // for keys. The inner block ends this scope before the keys are flushed.
        TrapScope escOff({{kEscKeySlot, TrapState::Off}});
        SaveScreen();
        // Rounded up: 33 faults give 48 / 16 = 3 pages. A refused list without faults would give
        // 0, so at least one page is kept for the reason.
        const int pages = std::max(1, static_cast<int>((list.faults.size() + kFaultsPerPage - 1) / kFaultsPerPage));
        SetCursor(CursorVisibility::Hidden);
        for (int page = 0;;) {
            DrawAccountPage(list, page, pages);
            const KeyPress key = WaitForKey();
            if (key == Keys::Enter || key == Keys::Esc) break;
            if (key == Keys::Up || key == Keys::PgUp) page = std::max(0, page - 1);
            if (key == Keys::Down || key == Keys::PgDn) page = std::min(pages - 1, page + 1);
        }
        SetCursor(CursorVisibility::Visible);
        RestoreScreen();
    }
    FlushKeys();
}

// An empty name together with no entries stands for the standard bank, so both are cleared
// together.
void UseStandardBank(SessionState& session) {
    session.wordListName.clear();
    session.wordListEntries.clear();
}

// The list in use from now on; false when it cannot be used.
bool UseList(SessionState& session, const WordList& list) {
    // A refusal also drops the list used until now, so the session never goes on with the former
    // list under a failed choice.
    if (!list.refusal.empty()) {
        UseStandardBank(session);
        return false;
    }
    session.wordListName = list.name;
    session.wordListEntries.clear();
    session.wordListEntries.reserve(list.entries.size());
    for (const WordEntry& entry : list.entries) session.wordListEntries.push_back({entry.headword, entry.definitions});
    return true;
}

}  // namespace

std::string WordListLine(const SessionState& session) {
    const size_t count = session.wordListEntries.size();
    const std::string words = ", " + std::to_string(count) + (count == 1 ? " Word " : " Words ");
    std::string name = session.wordListName;
    // The name gets what the fixed text and the count leave of 70 columns: with 250 words each
    // takes 12, so 46 remain, and a longer name keeps 43 characters and the dots.
    const size_t room = 70 - std::string(" Word List: ").size() - words.size();
    if (name.size() > room) name = name.substr(0, room - 3) + "...";
    return Shown(" Word List: " + name, 76) + words;
}

void LoadWordListChoice(SessionState& session) {
    const std::string kept = ReadUserOption(session, kSettingName).value_or("");
    if (kept.empty()) {
        UseStandardBank(session);
        return;
    }
    // Read once a run: another drill keeps the list as it was read.
    if (kept == session.wordListName && !session.wordListEntries.empty()) return;
    // Noted before the list is loaded, so that F6 steps on from this list even when it is refused.
    session.wordListStepped = kept;
    const WordList list = LoadNamedList(ListsFolderOfRun(), kept, InstalledDictionaries());
    // Only a refusal is told here; faults in a usable list are passed over. The option stays in
    // the file, so a refused list is tried again at the next load.
    if (!UseList(session, list)) ShowListAccount(list);
}

void StepWordList(SessionState& session) {
    const std::filesystem::path folder = ListsFolderOfRun();
    std::vector<std::string> choices = ListNames(folder);
    choices.insert(choices.begin(), std::string());  // the standard bank
    // The place in the round is kept apart from wordListName, which a refusal clears; stepping by
    // that name would come back to the same refused list each time.
    const std::string& current = session.wordListStepped;
    const auto at = std::find(choices.begin(), choices.end(), current);
    // With the bank, A and B as choices, A (1) leads to B (2), and B leads to 3, which the
    // remainder turns into 0, the bank. A list no longer in the folder also leads to the bank.
    const size_t next = at == choices.end() ? (current.empty() ? 1 : 0) : (at - choices.begin() + 1);
    const std::string name = choices[next % choices.size()];
    session.wordListStepped = name;
    ClearWordListLine();
    if (name.empty()) {
        UseStandardBank(session);
        KeepUserOption(session, kSettingName, "");
        ShowSetupAdditions(session);
        return;
    }
    SetColour(kTitleBar);
    PrintCentred(16, Shown(" Reading The Word List " + name + " . . . ", 76));
    const WordList list = LoadNamedList(folder, name, InstalledDictionaries());
    const bool used = UseList(session, list);
    // A refused list takes the setting's line away, so the next load starts with the standard
    // bank.
    KeepUserOption(session, kSettingName, used ? name : "");
    if (!used || !list.faults.empty()) ShowListAccount(list);
    // The account screen was saved with the reading notice on it and brings it back, so the notice
    // is cleared only now, before the set-up's lines are drawn.
    ClearWordListLine();
    ShowSetupAdditions(session);
}

}  // namespace tarvelin
