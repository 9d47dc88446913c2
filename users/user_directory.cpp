// SPDX-License-Identifier: GPL-3.0-or-later
// The list of previous users: the history files found by the command
// interpreter's directory listing, each shown by the user name stored in it,
// in a scrolling window with a selection bar.
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/key_press.h"
#include "console/machine/machine_block.h"
#include "console/machine/scan_codes.h"
#include "console/run_work_folder.h"
#include "console/screen_kit.h"
#include "users/linked_history.h"
#include "users/listing_line.h"
#include "users/users.h"

namespace tarvelin {
namespace {

// The user list's colours.
constexpr ColourPair kColumnHeadings{Black, White};
constexpr ColourPair kScreenText{White, Blue};
constexpr ColourPair kListingTitle{BrightWhite, Blue};
constexpr ColourPair kPanel{Yellow, Magenta};  // the key panel below the list
constexpr ColourPair kPanelArrow{LightGreen, Magenta};
constexpr ColourPair kPanelNewUser{BrightWhite, Magenta};
constexpr ColourPair kNewWord{LightGreen + kBlink, Magenta};
constexpr ColourPair kBar{BrightWhite, Red};  // the selection bar
constexpr ColourPair kRetrieving{Green, White};
constexpr ColourPair kPanelEdge{Magenta, Blue};
constexpr ColourPair kContinuePrompt{Red, Green};
constexpr ColourPair kNotice{Yellow, Red};  // a linked file's reason
constexpr ColourPair kGettingFiles{White, Black};

// The window shows entry selected + (row - barRow) on each row 2 to 11; row 12
// stays blank and takes the line that scrolls the window up.
struct ListWindow {
    int selected = 0;
    int barRow = 2;
};

constexpr int kWindowTop = 2;
constexpr int kWindowRows = 10;
constexpr int kScrollRow = 12;
constexpr int kNameWidth = 31;
constexpr int kDateTimeWidth = 16;

// Console error numbers the listing's failure puts into words.
constexpr int kMissingError = 53;
constexpr int kPermissionError = 70;
constexpr int kNotAFileError = 75;

const std::string kBlankRow(80, ' ');
const std::string kBarBlank(70, ' ');

std::string Repeat(char character, size_t count) { return std::string(count, character); }

void DrawFixedParts() {
    SetColour(kColumnHeadings);
    PrintAt(1, 1, "                User-name                        Date     Time                  ");
    SetColour(kScreenText);
    PrintAt(13, 1, Repeat(kDarkShade, 10) + Repeat(kMediumShade, 8) + Repeat(kLightShade, 5));
    PrintAt(13, 58, Repeat(kLightShade, 5) + Repeat(kMediumShade, 8) + Repeat(kDarkShade, 10));
    SetColour(kListingTitle);
    PrintCentred(13, " Listing Of Previous Users /Drills ");

    SetColour(kPanel);
    PrintAt(16, 6, kBarBlank);
    PrintAt(17, 6,
            std::string("        Use the [") + kUpArrow + "] or [" + kDownArrow +
                "] <Arrow Keys> to Scroll the list.           ");
    SetColour(kPanelArrow);
    PrintAt(17, 23, std::string(1, kUpArrow));
    PrintAt(17, 30, std::string(1, kDownArrow));
    SetColour(kPanel);
    PrintAt(18, 6, "        Press the <Enter Key> to make your selection.                 ");
    PrintAt(19, 6, kBarBlank);
    SetColour(kPanelNewUser);
    PrintAt(20, 6, "        To enter a new User-name, press <n> or <N>.                   ");
    PrintAt(21, 6, kBarBlank);
    SetColour(kNewWord);
    PrintAt(20, 25, "new");
    PrintAt(20, 47, "n");
    PrintAt(20, 54, "N");
    SetColour(kScreenText);
}

// A user name as the list shows it: the name field holds 31 characters, so a
// longer name (only a foreign or damaged file has one) keeps its first 31.
std::string ShownName(const std::string& name) { return name.substr(0, kNameWidth); }

std::string ListLine(const UserListEntry& entry) {
    std::string name = ShownName(entry.userName);
    return std::string(16, ' ') + name + std::string(kNameWidth - name.size(), ' ') + entry.dateTime +
           std::string(16, ' ');
}

void DrawNormalLine(const std::vector<UserListEntry>& entries, int entry, int row) {
    SetColour(kScreenText);
    Locate(row, 1);
    PrintLine(ListLine(entries[static_cast<size_t>(entry - 1)]));
}

void DrawBar(const std::vector<UserListEntry>& entries, const ListWindow& window) {
    UserListEntry entry = entries[static_cast<size_t>(window.selected - 1)];
    if (entry.dateTime.empty()) entry.dateTime = std::string(kDateTimeWidth, ' ');
    // 80 columns with a date and time of 16; never more, so the bar cannot wrap.
    std::string line = (ListLine(entry) + " ").substr(0, 80);
    SetColour(kBar);
    PrintAt(window.barRow, 1, line);
    SetColour(kScreenText);
}

void DrawWindow(const std::vector<UserListEntry>& entries, const ListWindow& window) {
    const int first = window.selected - (window.barRow - kWindowTop);
    const int count = static_cast<int>(entries.size());
    for (int i = 0; i < kWindowRows && first + i <= count; ++i) DrawNormalLine(entries, first + i, kWindowTop + i);
    DrawBar(entries, window);
}

// The first field of the file's first line; false when it is empty or cannot be read.
bool ReadStoredUserName(const std::string& fileName, std::string& userName, int& failure) {
    failure = 0;
    const int channel = FreeChannel();
    if (failure != 0) return false;
    OpenFile(fileName, FileMode::Input, channel);
    if (failure != 0) return false;
    bool found = false;
    if (!EndOfFile(channel) && failure == 0) {
        std::string name = ReadField(channel, FieldKind::Text).text;
        if (failure == 0) {
            userName = name;
            found = true;
        }
    }
    CloseFile(channel);
    return found;
}

// The users the listing names. `listingFailure` is the error number of a
// listing that could not be made or read in full (0 when it was).
std::vector<UserListEntry> ReadUserList(SessionState& session, int& listingFailure) {
    std::vector<UserListEntry> entries;
    int failure = 0;
    OnError([&failure](int number) {
        failure = number;
        return ResumeNext();
    });
    Locate(6, 34);
    SetColour(kScreenText);
    RunCommand("dir *.pts > FileList.Txt");
    failure = 0;
    const int listing = FreeChannel();
    if (failure == 0) OpenFile("FileList.Txt", FileMode::Input, listing);
    const bool opened = failure == 0;
    listingFailure = failure;
    // Each user read waits half a tick; Esc or Enter, typed meanwhile, has the
    // rest read at once (a class's folder of hundreds of users), while any
    // other key is flushed as before.
    bool hurried = false;
    while (opened) {
        failure = 0;
        const bool atEnd = EndOfFile(listing);
        listingFailure = failure;
        if (atEnd || failure != 0) break;
        if (FlushKeysFinding({Keys::Esc, Keys::Enter})) hurried = true;
        SetColour(kRetrieving);
        PrintCentred(6, std::string(1, kRightPointer) + "  Retrieving The List Of User-names  " + kLeftPointer);
        SetColour(kScreenText);
        if (!hurried) Tone(kSilentFrequency, 0.5);
        const std::string line = ReadField(listing, FieldKind::Text).text;
        listingFailure = failure;
        if (failure != 0) break;
        UserListEntry entry;
        if (!ReadListingLine(line, entry)) continue;
        int readFailure = 0;
        OnError([&readFailure](int number) {
            readFailure = number;
            return ResumeNext();
        });
        // The name is read into the session's field, which the caller overwrites.
        const bool stored = ReadStoredUserName(entry.historyFileName, session.userName, readFailure);
        OnError([&failure](int number) {
            failure = number;
            return ResumeNext();
        });
        if (!stored) {
            if (ReadLinkedHistoryFile(entry.historyFileName, entry)) entries.push_back(entry);
            continue;
        }
        entry.userName = session.userName;
        entries.push_back(entry);
    }
    if (opened) CloseFile(listing);
    OnError(nullptr);
    return entries;
}

// Why the listing is missing, in the user's words. (A listing that could not
// be written whole is not left behind, so it reads as missing.)
std::string ListingFailureReason(int error) {
    switch (error) {
        case kNotAFileError: return "FileList.Txt in scores is not a file: remove or rename it.";
        case kMissingError: return "FileList.Txt could not be written in scores: disk full or no permission.";
        case kPermissionError: return "FileList.Txt in scores may not be read or written (no permission).";
        default: return "FileList.Txt in scores could not be read (error " + std::to_string(error) + ").";
    }
}

// The listing failed: no list is offered, since an empty one would take a
// returning user for a new one. True to try again; F7 ends the session.
bool OfferListingAgain(int error, const std::function<void()>& endSession) {
    // The list's own keys do not answer here: their box goes meanwhile.
    ResetTextWindow();
    SetColour(kScreenText);
    for (int row = 16; row <= 21; ++row) PrintAt(row, 6, kBarBlank);
    SetTextWindow(kWindowTop, kScrollRow);
    ClearTextWindow();
    SetColour(kBar);
    const std::string blanks(76, ' ');
    PrintCentred(4, blanks);
    PrintCentred(5, "The List Of Previous Users Cannot Be Made");
    PrintCentred(6, blanks);
    PrintCentred(7, ListingFailureReason(error));
    PrintCentred(8, blanks);
    PrintCentred(9, "<Enter> = Try Again          <F7> = End This Session");
    PrintCentred(10, blanks);
    SetColour(kScreenText);
    FlushKeys();
    for (;;) {
        if (ScreenReaderMode()) FocusOnText("Enter");
        const KeyPress key = WaitForKey();
        if (key == Keys::Enter) return true;
        if (key == Keys::F7) {
            endSession();
            return false;
        }
    }
}

void ShowPastScoresNotice(const std::string& userName) {
    ResetTextWindow();
    SetColour(kScreenText);
    PrintAt(13, 23, Repeat(kLightShade, 36));
    SetColour(kPanelEdge);
    PrintAt(17, 9, Repeat(kFullBlock, 64));
    PrintAt(18, 9, Repeat(kFullBlock, 64));
    SetColour(kPanel);
    PrintCentred(17, "Press <F1O> To View " + userName + "'s Past Scores");
    PrintAt(18, 40, "OR");
    PrintAt(20, 11, std::string(60, ' '));
    SetColour(kContinuePrompt);
    PrintAt(20, 21, std::string(1, kRightPointer) + " Press Any <Key> To Continue . . .   " + kLeftPointer);
    SetColour(kListingTitle);
}

// Between the list and its keys' box; the list stays, for another choice.
void TellLinkedFile(const UserListEntry& entry) {
    ResetTextWindow();
    SetColour(kNotice);
    PrintCentred(15, " " + LinkedFileReason(entry) + " ");
    SetColour(kScreenText);
    SetTextWindow(kWindowTop, kScrollRow);
}

// Told before any choice: a student drilling from a locked-down scores would
// otherwise find the drills gone next time.
void TellNothingIsStored() {
    ResetTextWindow();
    SetColour(kNotice);
    PrintCentred(14, " scores may not be written: no history, options or memory file is kept this run ");
    SetColour(kScreenText);
    SetTextWindow(kWindowTop, kScrollRow);
}

// The row as it was before the notice, for the screens drawn over the list.
void ClearNothingIsStored() {
    ResetTextWindow();
    SetColour(kScreenText);
    PrintAt(14, 1, kBlankRow);
    SetTextWindow(kWindowTop, kScrollRow);
}

enum class ListKey { Up, Down, Enter, NewUser };

// Up, Down, Enter or n. The list reads every key's code as a letter of either
// case: the Up arrow's code 72 is an "H", so Up, h and H all move up; Down, p
// and P move down. F7 ends the session, as on the screens after the list.
ListKey ReadListKey(const std::function<void()>& endSession) {
    for (;;) {
        const KeyPress key = WaitForKey();
        if (key == Keys::F7) endSession();
        const int code = SharedKeyCode(key);
        FlushKeys();
        if (IsLetterCode(code, static_cast<char>(kScanUp))) return ListKey::Up;
        if (IsLetterCode(code, static_cast<char>(kScanDown))) return ListKey::Down;
        if (code == Keys::Enter.Code()) return ListKey::Enter;
        if (IsLetterCode(code, 'n')) return ListKey::NewUser;
    }
}

void MoveDown(const std::vector<UserListEntry>& entries, ListWindow& window) {
    if (window.selected == static_cast<int>(entries.size())) return;
    DrawNormalLine(entries, window.selected, window.barRow);
    ++window.selected;
    ++window.barRow;
    if (window.barRow == kScrollRow) {
        window.barRow = kScrollRow - 1;
        // The line break on the window's last row scrolls the window up by one.
        DrawNormalLine(entries, window.selected, kScrollRow);
        PrintAt(kScrollRow, 1, kBlankRow);
        Tone(kSilentFrequency, 2);
    }
    DrawBar(entries, window);
}

void MoveUp(const std::vector<UserListEntry>& entries, ListWindow& window) {
    DrawNormalLine(entries, window.selected, window.barRow);
    if (window.selected == 1) {
        DrawWindow(entries, window);
        return;
    }
    --window.selected;
    --window.barRow;
    if (window.barRow == kWindowTop - 1) {
        window.barRow = kWindowTop;
        DrawWindow(entries, window);
    } else {
        DrawBar(entries, window);
    }
}

}  // namespace

void ShowUserDirectory(SessionState& session, std::string& chosenUserName, const std::function<void()>& endSession) {
    SetKeyTrap(kEscKeySlot, TrapState::Off);
    ClearLockFlags(kLockScroll);
    ClearLockFlags(kLockCaps);
    SetCursor(CursorVisibility::Visible, 7, 0);
    ListWindow window;

    ResetTextWindow();
    SetColour(kScreenText);
    ClearScreen();
    for (int row = 1; row <= 25; ++row) PrintAt(row, 1, kBlankRow);
    DrawFixedParts();
    FlushKeys();

    SetTextWindow(kWindowTop, kScrollRow);
    std::vector<UserListEntry> entries;
    for (int listingFailure = 0;;) {
        SetColour(kGettingFiles);
        const std::string boxBlanks(26, ' ');
        PrintCentred(5, boxBlanks);
        PrintCentred(6, "   Getting User Files     ");
        PrintCentred(7, boxBlanks);
        Tone(kSilentFrequency, 1);

        entries = ReadUserList(session, listingFailure);
        SetColour(kScreenText);
        ClearTextWindow();
        if (listingFailure == 0) break;
        if (!OfferListingAgain(listingFailure, endSession)) return;
        ResetTextWindow();
        DrawFixedParts();
        SetTextWindow(kWindowTop, kScrollRow);
    }

    session.historyFileName.clear();
    NoteLinkedUsers(session, entries);
    const bool nothingIsStored = WorkingFilesAreElsewhere();
    if (nothingIsStored) TellNothingIsStored();
    if (!entries.empty()) {
        window.selected = 1;
        DrawWindow(entries, window);
        FlushKeys();
        for (bool chosen = false; !chosen;) {
            SetFocus(window.barRow, 1);
            switch (ReadListKey(endSession)) {
                case ListKey::Down: MoveDown(entries, window); break;
                case ListKey::Up: MoveUp(entries, window); break;
                case ListKey::Enter: {
                    const UserListEntry& entry = entries[static_cast<size_t>(window.selected - 1)];
                    if (entry.linked) {
                        TellLinkedFile(entry);
                        break;
                    }
                    chosenUserName = ShownName(entry.userName);
                    session.historyFileName = entry.historyFileName;
                    ClearTextWindow();
                    FlushKeys();
                    ShowPastScoresNotice(chosenUserName);
                    chosen = true;
                    break;
                }
                case ListKey::NewUser: chosen = true; break;
            }
        }
    }
    if (nothingIsStored) ClearNothingIsStored();
    ResetTextWindow();
    SetKeyTrap(kEscKeySlot, TrapState::On);
}

}  // namespace tarvelin
