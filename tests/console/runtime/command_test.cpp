// SPDX-License-Identifier: GPL-3.0-or-later
// The command interpreter: parsing, the dir listing as the user directory reads
// it back, del with wildcards and redirection, and outside programs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>

#include "command/command.h"
#include "console/console.h"
#include "tests/console/file_size_limit.h"
#include "tests/console/scratch_folder.h"

namespace tarvelin {
namespace {

using Command = ScratchFolderConsole;

// Runs the command interpreter in a scratch folder: files are put there, a command line goes
// through RunCommand, and the outcome is read from the screen rows, from file bytes, or by a
// reader that takes a dir listing apart by fixed columns. Errors of a command are expected as text
// on the screen or in the redirected file, not as raised errors. Outside programs are looked up
// and started by direct calls as well, because RunCommand declines to start them here.
void PutExecutable(const std::string& name) {
    ScratchFolderConsole::Put(name, "#!/bin/true\n");
    chmod(name.c_str(), 0755);
}

// Local time 2026-03-22 09:05 as the file's modification time.
void SetModified(const std::string& name) {
    std::tm local{};
    // Years count from 1900 and months from 0, so 2 is March.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 22;
    local.tm_hour = 9;
    local.tm_min = 5;
    // A negative value leaves it to mktime whether summer time applies; a fixed one could shift
    // 09:05 by an hour, depending on the time zone.
    local.tm_isdst = -1;
    timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    utimensat(AT_FDCWD, name.c_str(), times, 0);
}

// The user directory's reading of the listing, rule by rule.
struct ListedUser {
    std::string historyFileName;
    std::string dateTime;
    std::string userName;
};

// Uses file number 1 for the listing and 2 for each history file, so both must be free. A user is
// kept if the file named by the line has something to read.
std::vector<ListedUser> ReadListingAsTheUserDirectoryDoes() {
    std::vector<ListedUser> users;
    OpenFile("FileList.Txt", FileMode::Input, 1);
    while (!EndOfFile(1)) {
        std::string line = ReadField(1, FieldKind::Text).text;
        // The extension stands at offset 9, after eight name columns and a blank. The length test
        // comes first because substr throws when it starts beyond the end of the line.
        if (line.size() < 12 || line.substr(9, 3) != "PTS") continue;
        // The size is right-aligned in offsets 13 to 21, so eight blanks and a 0 mean an empty
        // file, which has no user name to read.
        if (line.size() >= 22 && line.substr(13, 9) == "        0") continue;
        ListedUser user;
        user.dateTime = line.size() > 27 ? line.substr(27, 17) : "";
        // The name ends at the first blank of the first nine columns: "ANN      PTS" gives
        // ANN.PTS, and "USR12345 PTS" has its blank at offset 8 and gives USR12345.PTS.
        size_t blank = line.substr(0, 9).find(' ');
        user.historyFileName = (blank == std::string::npos ? line.substr(0, 12) : line.substr(0, blank)) + ".PTS";
        OpenFile(user.historyFileName, FileMode::Input, 2);
        if (!EndOfFile(2)) {
            user.userName = ReadField(2, FieldKind::Text).text;
            users.push_back(user);
        }
        // Closed on each pass, also for a file without data, as the next line opens number 2
        // again.
        CloseFile(2);
    }
    CloseFile(1);
    return users;
}

TEST_F(Command, CommandLinesSplitAtBlanksAndRedirection) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
        // No value means no redirection; an empty string means a > with no name after it, which
        // RunCommand answers with a syntax error. The redirection takes a single word, so in "dir
        // >> log.txt *.pts" the pattern after it is still an argument of dir.
        std::optional<std::string> redirectTo;
        bool append;
    };
    const Case cases[] = {
        {"dir *.pts > FileList.Txt", {"dir", "*.pts"}, "FileList.Txt", false},
        {"del scores\\WrdBnk4.bin > nul", {"del", "scores\\WrdBnk4.bin"}, "nul", false},
        {"dir>list.txt", {"dir"}, "list.txt", false},
        {"FLA flip.COM ", {"FLA", "flip.COM"}, std::nullopt, false},
        {"  fla   sho\t*.pts", {"fla", "sho", "*.pts"}, std::nullopt, false},
        {"dir >> log.txt *.pts", {"dir", "*.pts"}, "log.txt", true},
        {"dir >", {"dir"}, "", false},
        {"", {}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        CommandLine parsed = ParseCommandLine(c.line);
        EXPECT_EQ(parsed.words, c.words) << c.line;
        EXPECT_EQ(parsed.redirectTo, c.redirectTo) << c.line;
        EXPECT_EQ(parsed.appendToRedirect, c.append) << c.line;
    }
}

TEST_F(Command, DirListingReadsBackByTheUserDirectorysRules) {
    Put("Usr12345.PTS", "\"ANN LEE\",\"03-15-94\",\"14:07\",20,4,150,120,96\r\n");
    Put("usr20000.pts", "");
    Put("ann.pts", "\"BOB\",\"03-16-94\",\"10:00\",5,2,100,10,8\r\n");
    // This file and the three entries after it must not turn into users: a name too long for 8.3,
    // one with a comma, another extension, and a folder.
    Put("longername.pts", "\"TOO LONG FOR A PC\"\r\n");
    Put("a,b.pts", "\"COMMA\"\r\n");
    Put("notes.txt", "x");
    std::filesystem::create_directory("FOLDER.PTS");
    // Done after the files are written, as writing would renew their times.
    for (const char* name : {"Usr12345.PTS", "usr20000.pts", "ann.pts"}) SetModified(name);

    RunCommand("dir *.pts > FileList.Txt");

    std::string listing = Bytes("FileList.Txt");
    // An empty file is listed, with size 0, but the reader drops it, so it is missing from the
    // users below.
    EXPECT_NE(listing.find("\r\nUSR20000 PTS         0     03-22-2026 09:05\r\n"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("LONGERNA"), std::string::npos) << "only names that fit 8.3";
    EXPECT_EQ(listing.find("FOLDER"), std::string::npos) << "folders are not history files";
    EXPECT_EQ(RowText(1), std::string(80, ' ')) << "the output went to the file";

    std::vector<ListedUser> users = ReadListingAsTheUserDirectoryDoes();
    ASSERT_EQ(users.size(), 2u) << listing;
    EXPECT_EQ(users[0].historyFileName, "ANN.PTS");
    EXPECT_EQ(users[0].userName, "BOB");
    EXPECT_EQ(users[1].historyFileName, "USR12345.PTS");
    EXPECT_EQ(users[1].userName, "ANN LEE");
    EXPECT_EQ(users[1].dateTime, "03-22-2026 09:05");
}

// The message goes into the file like a listing would. The reader passes over it because offset 9
// of "File not found" holds "fou", not PTS.
TEST_F(Command, DirWithoutMatchesListsNoHistoryFile) {
    RunCommand("dir *.pts > FileList.Txt");
    EXPECT_TRUE(ReadListingAsTheUserDirectoryDoes().empty());
    EXPECT_NE(Bytes("FileList.Txt").find("File not found\r\n"), std::string::npos);
}

TEST_F(Command, DirWithoutRedirectionPrintsOnTheScreen) {
    Put("ann.pts", "x");
    RunCommand("dir *.pts");
    bool shown = false;
    // The row is searched for, so the test does not depend on how many heading lines come first.
    // The size is 1 for the single x in the file.
    for (int row = 1; row <= 25; ++row) shown = shown || RowText(row).rfind("ANN      PTS         1     ", 0) == 0;
    EXPECT_TRUE(shown);
}

TEST_F(Command, DelTakesWildcardsAndItsMessageFollowsTheRedirection) {
    Put("SCORES/WrdBnk4.bin", "bank");
    Put("SCORES/WrdFnd4.BIN", "index");
    Put("SCORES/keep.txt", "keep");

    RunCommand("del scores\\*.bin > nul");
    EXPECT_FALSE(Exists("SCORES/WrdBnk4.bin"));
    EXPECT_FALSE(Exists("SCORES/WrdFnd4.BIN"));
    EXPECT_TRUE(Exists("SCORES/keep.txt"));

    // The file is already gone, so each of the next three commands has a message to give: to nul,
    // to a file, and to the screen.
    RunCommand("del scores\\WrdBnk4.bin > nul");
    EXPECT_EQ(RowText(1), std::string(80, ' ')) << "nothing shows with > nul";
    RunCommand("del scores\\WrdBnk4.bin > message.txt");
    EXPECT_EQ(Bytes("message.txt"), "File not found\r\n");
    RunCommand("del scores\\WrdBnk4.bin");
    EXPECT_EQ(RowText(1).substr(0, 14), "File not found");
}

TEST_F(Command, RedirectionMakesItsFileAnewAndAddsOnlyToARegularFile) {
    struct Case {
        const char* what;
        std::function<void()> make;  // what stands at FileList.Txt
        bool madeAnew;               // else the interpreter's message, and it stays
    };
    const Case cases[] = {
        {"a link to a file elsewhere", [] { EXPECT_EQ(symlink("outside/kept.txt", "FileList.Txt"), 0); }, true},
        {"a named pipe", [] { mkfifo("FileList.Txt", 0644); }, true},
        {"a folder", [] { std::filesystem::create_directory("FileList.Txt"); }, false},
    };
    Put("ann.pts", "\"ANN\"\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("FileList.Txt");
        Put("outside/kept.txt", "kept");
        c.make();
        // Clears the message of the case before, so that row 1 belongs to this command.
        ClearScreen();
        RunCommand("dir *.pts > FileList.Txt");
        // symlink_status looks at the link itself, so true means the link was replaced by a
        // regular file, not that it leads to one.
        EXPECT_EQ(std::filesystem::is_regular_file(std::filesystem::symlink_status("FileList.Txt")), c.madeAnew);
        EXPECT_EQ(RowText(1).substr(0, 19) == "File creation error", !c.madeAnew) << RowText(1);
        if (c.madeAnew) {
            EXPECT_EQ(ReadListingAsTheUserDirectoryDoes().size(), 1u);
        }
        // Shows that the listing was not written through the link into the file it points to.
        EXPECT_EQ(Bytes("outside/kept.txt"), "kept");
    }

    std::filesystem::remove_all("FileList.Txt");
    ASSERT_EQ(symlink("outside/kept.txt", "FileList.Txt"), 0);
    ClearScreen();
    // Adding must keep what is there, so the link cannot be replaced as with a single >; the
    // command is refused and the target stays as it was.
    RunCommand("dir *.pts >> FileList.Txt");
    EXPECT_EQ(RowText(1).substr(0, 19), "File creation error");
    EXPECT_EQ(Bytes("outside/kept.txt"), "kept");
}

TEST_F(Command, AListingCutShortByAFullDiskIsNotLeftBehind) {
    // The numbers run from 11 to 30, two digits each, so names such as Usr10011 are eight
    // characters long and fit 8.3. A listing line takes 45 bytes with its line end, so twenty need
    // 900, well over the limit of 300.
    for (int i = 1; i <= 20; ++i) Put("Usr100" + std::to_string(10 + i) + ".PTS", "\"X\"\r\n");
    {
        FileSizeLimit fullDisk(300);  // the heading and a few lines
        RunCommand("dir *.pts > FileList.Txt");
    }
    EXPECT_FALSE(Exists("FileList.Txt"));
    EXPECT_EQ(RowText(1).substr(0, 11), "Write fault");

    Put("notes.txt", "kept");
    {
        FileSizeLimit fullDisk(300);
        RunCommand("dir *.pts >> notes.txt");
    }
    // Here the file has to stay although the write fails, as removing it would lose the older
    // text. How much of the listing got in is left open.
    EXPECT_EQ(Bytes("notes.txt").substr(0, 4), "kept") << "a file added to keeps what it had";
}

TEST_F(Command, UnknownCommandShowsTheInterpretersMessageAndRaisesNothing) {
    EXPECT_EQ(ErrorOf([] { RunCommand("frobnicate now"); }), 0);
    EXPECT_EQ(RowText(1).substr(0, 24), "Bad command or file name");
    // The first message took row 1, so this one is looked for in row 2.
    EXPECT_EQ(ErrorOf([] { RunCommand("dir > "); }), 0);
    EXPECT_EQ(RowText(2).substr(0, 12), "Syntax error");
}

TEST_F(Command, NoTrapHandlerRunsWhileTheCommandPrints) {
    // The Esc handler presses S, so that S's press arrives while "dir" runs.
    int rowWhenSFired = 0;
    DefineTrapKey(15, 0, 1);
    OnKeyTrap(15, [this] { Press({Key('s', 31)}); });
    DefineTrapKey(16, 0, 31);
    OnKeyTrap(16, [&] { rowWhenSFired = CursorRow(); });
    SetKeyTrap(15, TrapState::On);
    SetKeyTrap(16, TrapState::On);
    Press({kEscKey});
    RunCommand("dir *.pts");
    // Screen rows count from 1, so 0 means the handler has not run yet.
    EXPECT_EQ(rowWhenSFired, 0) << "S fired inside RunCommand";
    // This call is itself the next safe point: S's handler runs during it and notes the same row,
    // which is why the two are equal just below.
    int rowAfter = CursorRow();
    EXPECT_EQ(rowWhenSFired, rowAfter) << "S fires at the first safe point after the command";
}

TEST_F(Command, OutsideProgramsAreFoundByNameHereThenInTheProgramFolder) {
    PutExecutable("FLA.EXE");
    PutExecutable("prog/QV-DOC.EXE");
    PutExecutable("prog/fla.exe");
    // Made by Put without the chmod of PutExecutable, so the name matches but the file may not be
    // run.
    Put("notes.exe", "not runnable");
    setenv("TARVELIN_PROGRAM_FOLDER", (folder / "prog").c_str(), 1);

    // The program folder holds a fla.exe too, so this checks the order of search. The result is
    // the name as it stands on disk, not as typed.
    EXPECT_EQ(FindOutsideProgram("fla"), "FLA.EXE") << "the current folder first, \".exe\" added";
    EXPECT_EQ(FindOutsideProgram("Fla.Exe"), "FLA.EXE");
    EXPECT_EQ(FindOutsideProgram("qv-doc.exe"), (folder / "prog/QV-DOC.EXE").string());
    EXPECT_EQ(FindOutsideProgram("notes"), "") << "a file that cannot run";
    EXPECT_EQ(FindOutsideProgram("missing"), "");

    // This machine lives in the test's memory: a program started outside could not join it.
    RunCommand("FLA sho *.pts");
    EXPECT_EQ(RowText(1).substr(0, 32), "Cannot run outside programs here");
    RunCommand("missing.exe");
    EXPECT_EQ(RowText(2).substr(0, 24), "Bad command or file name");
    // The variable belongs to the whole process; left set, it would lead later tests to this
    // test's folder.
    unsetenv("TARVELIN_PROGRAM_FOLDER");
}

TEST_F(Command, AProgramNamedByAPathIsNoCommand) {
    PutExecutable("FLA.EXE");
    PutExecutable("sub/tool.exe");
    PutExecutable("prog/qv-doc.exe");
    setenv("TARVELIN_PROGRAM_FOLDER", (folder / "prog").c_str(), 1);
    // Slashes of both kinds, with and without an extension. The programs in sub, prog and the
    // current folder do exist, so they are turned down for the path in the name and not because
    // they are missing.
    const char* lines[] = {
        "/bin/sh",   "/bin/sh -c true", "/usr/bin/touch x", "..\\..\\usr\\bin\\touch x", "../../bin/true",
        "sub\\tool", "sub/tool.exe",    ".\\FLA",           "prog\\qv-doc.exe",          "..",
    };
    for (const char* line : lines) {
        ClearScreen();
        EXPECT_EQ(FindOutsideProgram(ParseCommandLine(line).words[0]), "") << line;
        EXPECT_EQ(ErrorOf([&] { RunCommand(line); }), 0) << line;
        EXPECT_EQ(RowText(1).substr(0, 24), "Bad command or file name") << line;
    }
    // Two of the lines run touch with this name, so the file would be here had either been
    // started.
    EXPECT_FALSE(Exists("x"));
    EXPECT_EQ(FindOutsideProgram("tool"), "") << "a folder below is not searched either";
    EXPECT_NE(FindOutsideProgram("fla"), "") << "the plain names still run";
    EXPECT_NE(FindOutsideProgram("qv-doc"), "");
    unsetenv("TARVELIN_PROGRAM_FOLDER");
}

TEST_F(Command, OutsideProgramsGetTheirWordsWithoutAnyShellAndGiveTheirExitCode) {
    // The pattern, the variable, the semicolon and the backquotes must reach echo as plain words.
    // The redirection is not among the words, so the test opens the output file itself.
    CommandLine command = ParseCommandLine("echo *.pts $HOME ; `x` > out.txt");
    int output = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int exitCode = -1;
    // The return value tells whether the program could be started, 0 or an error number such as
    // ENOENT; the program's own result goes to exitCode. So /bin/false below returns 0 and leaves
    // 1 there.
    EXPECT_EQ(RunOutsideProgram("/bin/echo", command.words, output, exitCode), 0);
    close(output);
    EXPECT_EQ(Bytes("out.txt"), "*.pts $HOME ; `x`\n");
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(RunOutsideProgram("/bin/false", {"false"}, -1, exitCode), 0);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(RunOutsideProgram("missing.exe", {"missing"}, -1, exitCode), ENOENT);
}

}  // namespace
}  // namespace tarvelin
