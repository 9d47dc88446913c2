// SPDX-License-Identifier: GPL-3.0-or-later
// History files that are symbolic links: never read as history nor written,
// but their users stay in sight, so that typing the name again does not
// quietly start a second file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/console.h"
#include "console/paths.h"
#include "console/screen_kit.h"
#include "console/text.h"
#include "users/linked_history.h"

namespace tarvelin {
namespace {

// The linked history's colours.
constexpr ColourPair kNotice{Yellow, Red};  // the file that cannot be written
constexpr ColourPair kScreenText{White, Blue};

constexpr size_t kFirstLineBytes = 512;

// The first field of the first line of what the link leads to, when that is a
// plain file; only looked at, never opened for anything else.
std::string NameBehindLink(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat status {};
    std::string bytes(kFirstLineBytes, '\0');
    ssize_t got = -1;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) got = read(fd, bytes.data(), bytes.size());
    close(fd);
    if (got <= 0) return {};
    bytes.resize(static_cast<size_t>(got));
    std::string_view line(bytes);
    line = line.substr(0, line.find_first_of("\r\n"));
    if (line.empty()) return {};
    return ReadField(line, FieldKind::Text).text;
}

}  // namespace

bool ReadLinkedHistoryFile(const std::string& historyFileName, UserListEntry& entry) {
    const std::string path = ResolvePath(historyFileName);
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return false;
    entry.linked = true;
    entry.userName = NameBehindLink(path);
    if (entry.userName.empty()) entry.userName = path;
    entry.dateTime = kLinkedMark;
    return true;
}

std::string LinkedFileReason(const UserListEntry& entry) {
    return ResolvePath(entry.historyFileName) + " is a link: Tarvelin does not follow links in scores";
}

void NoteLinkedUsers(SessionState& session, const std::vector<UserListEntry>& entries) {
    session.linkedUsers.clear();
    for (const UserListEntry& entry : entries) {
        if (entry.linked) session.linkedUsers[UpperCase(entry.userName)] = ResolvePath(entry.historyFileName);
    }
}

void WarnOfLinkedUserOfSameName(const SessionState& session) {
    const auto linked = session.linkedUsers.find(UpperCase(session.userName));
    if (linked == session.linkedUsers.end()) return;
    SetColour(kNotice);
    // Where the set-up tells of a file that cannot be written; <F1> there starts over.
    PrintCentred(14, " " + linked->second + " of this name is a link, which Tarvelin does not follow: ");
    PrintCentred(15, " a new history file is made, and the drills in the link stay apart. ");
    PrintCentred(16, " Press <F1> to start over, or any other key to go on. ");
    SetColour(kScreenText);
}

}  // namespace tarvelin
