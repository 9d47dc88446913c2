// The list of previous users: the history files found by the command
// interpreter's directory listing, each shown by the user name stored in it,
// in a scrolling window with a selection bar.
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/screen_kit.h"
#include "users/listing_line.h"
#include "users/users.h"

namespace tarvelin {
namespace {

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

// The list lowers every key's character before it compares: the Up arrow's
// code 72 is an "H", so Up, h and H all come as "h"; Down, p and P as "p".
constexpr int kListUpCode = 'h';
constexpr int kListDownCode = 'p';
constexpr int kNewUserCode = 'n';
static_assert(kListUpCode == kUpCode + ('a' - 'A') && kListDownCode == kDownCode + ('a' - 'A'));

const std::string kBlankRow(80, ' ');
const std::string kBarBlank(70, ' ');

std::string Repeat(char character, size_t count) { return std::string(count, character); }

void DrawFixedParts() {
    SetColour(0, 7);
    PrintAt(1, 1, "                User-name                        Date     Time                  ");
    SetColour(7, 1);
    PrintAt(13, 1, Repeat('\xB2', 10) + Repeat('\xB1', 8) + Repeat('\xB0', 5));
    PrintAt(13, 58, Repeat('\xB0', 5) + Repeat('\xB1', 8) + Repeat('\xB2', 10));
    SetColour(15, 1);
    PrintCentred(13, " Listing Of Previous Users /Drills ");

    SetColour(14, 5);
    PrintAt(16, 6, kBarBlank);
    PrintAt(17, 6,
            std::string("        Use the [") + '\x18' + "] or [" + '\x19' +
                "] <Arrow Keys> to Scroll the list.           ");
    SetColour(10, 5);
    PrintAt(17, 23, "\x18");
    PrintAt(17, 30, "\x19");
    SetColour(14, 5);
    PrintAt(18, 6, "        Press the <Enter Key> to make your selection.                 ");
    PrintAt(19, 6, kBarBlank);
    SetColour(15, 5);
    PrintAt(20, 6, "        To enter a new User-name, press <n> or <N>.                   ");
    PrintAt(21, 6, kBarBlank);
    SetColour(26, 5);
    PrintAt(20, 25, "new");
    PrintAt(20, 47, "n");
    PrintAt(20, 54, "N");
    SetColour(7, 1);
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
    SetColour(7, 1);
    Locate(row, 1);
    PrintLine(ListLine(entries[static_cast<size_t>(entry - 1)]));
}

void DrawBar(const std::vector<UserListEntry>& entries, const ListWindow& window) {
    UserListEntry entry = entries[static_cast<size_t>(window.selected - 1)];
    if (entry.dateTime.empty()) entry.dateTime = std::string(kDateTimeWidth, ' ');
    // 80 columns with a date and time of 16; never more, so the bar cannot wrap.
    std::string line = (ListLine(entry) + " ").substr(0, 80);
    SetColour(15, 4);
    PrintAt(window.barRow, 1, line);
    SetColour(7, 1);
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

std::vector<UserListEntry> ReadUserList(SessionState& session) {
    std::vector<UserListEntry> entries;
    int failure = 0;
    OnError([&failure](int number) {
        failure = number;
        return ResumeNext();
    });
    Locate(6, 34);
    SetColour(7, 1);
    RunCommand("dir *.pts > FileList.Txt");
    failure = 0;
    const int listing = FreeChannel();
    if (failure == 0) OpenFile("FileList.Txt", FileMode::Input, listing);
    const bool opened = failure == 0;
    while (opened) {
        failure = 0;
        const bool atEnd = EndOfFile(listing);
        if (atEnd || failure != 0) break;
        FlushKeys();
        SetColour(2, 7);
        PrintCentred(6, std::string("\x10 ") + " Retrieving The List Of User-names " + " \x11");
        SetColour(7, 1);
        Tone(kSilentFrequency, 0.5);
        const std::string line = ReadField(listing, FieldKind::Text).text;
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
        if (!stored) continue;
        entry.userName = session.userName;
        entries.push_back(entry);
    }
    if (opened) CloseFile(listing);
    OnError(nullptr);
    return entries;
}

void ShowPastScoresNotice(const std::string& userName) {
    ResetTextWindow();
    SetColour(7, 1);
    PrintAt(13, 23, Repeat('\xB0', 36));
    SetColour(5, 1);
    PrintAt(17, 9, Repeat('\xDB', 64));
    PrintAt(18, 9, Repeat('\xDB', 64));
    SetColour(14, 5);
    PrintCentred(17, "Press <F1O> To View " + userName + "'s Past Scores");
    PrintAt(18, 40, "OR");
    PrintAt(20, 11, std::string(60, ' '));
    SetColour(4, 2);
    PrintAt(20, 21, std::string("\x10") + " Press Any <Key> To Continue . . .   " + "\x11");
    SetColour(15, 1);
}

// Up, Down, Enter or n: the arrows' second bytes, lowered, are h and p.
int ReadListKey() {
    for (;;) {
        std::string key = WaitForKey();
        for (char& c : key) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        const int code = static_cast<unsigned char>(key.back());
        FlushKeys();
        if (code == kListUpCode || code == kListDownCode || code == kEnterCode || code == kNewUserCode) return code;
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

void ShowUserDirectory(SessionState& session, std::string& chosenUserName) {
    SetKeyTrap(kEscKeySlot, TrapState::Off);
    ClearLockFlags(16);
    ClearLockFlags(64);
    SetCursor(CursorVisibility::Visible, 7, 0);
    ListWindow window;

    ResetTextWindow();
    SetColour(7, 1);
    ClearScreen();
    for (int row = 1; row <= 25; ++row) PrintAt(row, 1, kBlankRow);
    DrawFixedParts();
    FlushKeys();

    SetTextWindow(kWindowTop, kScrollRow);
    SetColour(7, 0);
    const std::string boxBlanks(26, ' ');
    PrintCentred(5, boxBlanks);
    PrintCentred(6, "   Getting User Files     ");
    PrintCentred(7, boxBlanks);
    Tone(kSilentFrequency, 1);

    const std::vector<UserListEntry> entries = ReadUserList(session);
    SetColour(7, 1);
    ClearTextWindow();

    session.historyFileName.clear();
    if (!entries.empty()) {
        window.selected = 1;
        DrawWindow(entries, window);
        FlushKeys();
        for (bool chosen = false; !chosen;) {
            switch (ReadListKey()) {
                case kListDownCode:
                    MoveDown(entries, window);
                    break;
                case kListUpCode:
                    MoveUp(entries, window);
                    break;
                case kEnterCode: {
                    const UserListEntry& entry = entries[static_cast<size_t>(window.selected - 1)];
                    chosenUserName = ShownName(entry.userName);
                    session.historyFileName = entry.historyFileName;
                    ClearTextWindow();
                    FlushKeys();
                    ShowPastScoresNotice(chosenUserName);
                    chosen = true;
                    break;
                }
                default:  // n: a new user
                    chosen = true;
                    break;
            }
        }
    }
    ResetTextWindow();
    SetKeyTrap(kEscKeySlot, TrapState::On);
}

}  // namespace tarvelin
