// SPDX-License-Identifier: GPL-3.0-or-later
// Files and folders on a real scratch folder: open modes, channels, records,
// wildcards, renaming, folders, and names matched without regard to case.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>

#include <csignal>

#include "console/console.h"
#include "console_state.h"
#include "console/paths.h"
#include "tests/console/file_size_limit.h"
#include "tests/console/scratch_folder.h"
#include "tests/wordbank/private_mount.h"

namespace tarvelin {
namespace {

using Files = ScratchFolderConsole;

// A folder "bank" holding WrdBnk4.bin ("0123456789"), both without write
// permission, for one block. Root passes over permission bits, so this thread
// then checks files as an ordinary user ("nobody"), which it may always do.
struct ReadOnlyBankFolder {
    // The order matters: the file is made while its folder can still be written, and the
    // permissions are set before the user switch, because "nobody" owns none of these entries. The
    // scratch folder itself gets 0755 so that the other user can pass through it.
    ReadOnlyBankFolder() {
        ScratchFolderConsole::Put("bank/WrdBnk4.bin", "0123456789");
        chmod(".", 0755);
        chmod("bank/WrdBnk4.bin", 0444);
        chmod("bank", 0555);
        if (geteuid() == 0) setfsuid(kNobody);
    }
    // The user is switched back first, since only the owner or root may change permission bits.
    // The folder is made writable again so that its file can be removed afterwards. The effective
    // user stayed 0 throughout, as setfsuid changes only the identity used for file checks.
    ~ReadOnlyBankFolder() {
        if (geteuid() == 0) setfsuid(0);
        chmod("bank", 0755);
        chmod("bank/WrdBnk4.bin", 0644);
    }
    // Whether writing is in fact refused here (it is not where the user switch is not allowed).
    static bool WritingRefused() {
        // Opening without O_CREAT or O_TRUNC leaves the file untouched whatever the answer. errno
        // is looked at only when the open failed, so the close cannot disturb it.
        int fd = open("bank/WrdBnk4.bin", O_RDWR | O_CLOEXEC);
        if (fd >= 0) close(fd);
        return fd < 0 && errno == EACCES;
    }
    static constexpr uid_t kNobody = 65534;
};

TEST_F(Files, OpenModesCreateTruncateAndKeepAsAPcDoes) {
    struct Case {
        const char* what;
        const char* existing;  // nullptr: no file before the open
        FileMode mode;
        int error;
        const char* after;  // the file's bytes after open and close; nullptr: no file
    };
    const Case cases[] = {
        {"Input needs the file", nullptr, FileMode::Input, 53, nullptr},
        {"Input leaves it", "abc", FileMode::Input, 0, "abc"},
        {"Output creates", nullptr, FileMode::Output, 0, ""},
        {"Output truncates", "abc", FileMode::Output, 0, ""},
        {"Append creates", nullptr, FileMode::Append, 0, ""},
        {"Append keeps", "abc", FileMode::Append, 0, "abc"},
        {"Binary creates", nullptr, FileMode::Binary, 0, ""},
        {"Binary never truncates", "abcdef", FileMode::Binary, 0, "abcdef"},
        {"Random creates", nullptr, FileMode::Random, 0, ""},
        {"Random keeps", "abcdef", FileMode::Random, 0, "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the file, so that a null "existing" really means none and no
        // bytes carry over from the case before.
        std::filesystem::remove("data.bin");
        if (c.existing) Put("data.bin", c.existing);
        EXPECT_EQ(ErrorOf([&] { OpenFile("data.bin", c.mode, 1, 4); }), c.error);
        // Also runs after the Input case that failed to open, which is harmless because closing a
        // channel that is not open raises nothing.
        CloseFile(1);
        EXPECT_EQ(Exists("data.bin"), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(Bytes("data.bin"), c.after);
        }
    }
}

TEST_F(Files, OpenFailuresHaveTheirNumbers) {
    Put("here.txt", "x");
    std::filesystem::create_directory("folder");
    struct Case {
        const char* what;
        std::function<void()> step;
        int error;
    };
    // A missing folder gives 76 even for Input, where a missing file alone would give 53, so the
    // folder is judged before the file.
    const Case cases[] = {
        {"missing folder", [] { OpenFile("nowhere\\x.txt", FileMode::Output, 1); }, 76},
        {"missing file in missing folder", [] { OpenFile("nowhere\\x.txt", FileMode::Input, 1); }, 76},
        {"a folder is no file", [] { OpenFile("folder", FileMode::Input, 1); }, 75},
        {"channel 0", [] { OpenFile("here.txt", FileMode::Input, 0); }, 52},
        {"channel past the last", [] { OpenFile("here.txt", FileMode::Input, kMaxChannels + 1); }, 52},
        {"empty name", [] { OpenFile("", FileMode::Input, 1); }, 64},
        {"wildcard in a name", [] { OpenFile("*.txt", FileMode::Input, 1); }, 64},
        {"record length 0", [] { OpenFile("here.txt", FileMode::Random, 1, 0); }, 5},
        {"read from a closed channel", [] { ReadField(3, FieldKind::Text); }, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf(c.step), c.error);
        // Every case but the last two kinds of bad channel number could have claimed a channel
        // before failing. Getting 1 back shows that nothing stayed taken, and lets the next case
        // use channel 1.
        EXPECT_EQ(FreeChannel(), 1) << "a failed open leaves the channel free";
    }
}

TEST_F(Files, ChannelsInUse) {
    OpenFile("a.txt", FileMode::Output, 1);
    EXPECT_EQ(ErrorOf([] { OpenFile("b.txt", FileMode::Output, 1); }), 55);
    EXPECT_EQ(FreeChannel(), 2);
    // Channel 1 has already created a.txt, so Input finds it, and one file may be open on many
    // channels at once. The loop takes the channels that are left, which makes the next
    // FreeChannel raise 67.
    for (int channel = 2; channel <= kMaxChannels; ++channel) OpenFile("a.txt", FileMode::Input, channel);
    EXPECT_EQ(ErrorOf([] { FreeChannel(); }), 67);
    CloseFile(7);
    EXPECT_EQ(FreeChannel(), 7);
    CloseFile(7);  // closing a channel that is not open is no error
    CloseAllFiles();
    EXPECT_EQ(FreeChannel(), 1);
}

TEST_F(Files, OperationsOutsideTheirModeRaiseBadFileMode) {
    Put("in.txt", "1\r\n");
    OpenFile("in.txt", FileMode::Input, 1);
    OpenFile("out.txt", FileMode::Output, 2);
    // The buffer has a real size, so the 54 from GetRecord comes from the mode and not from an
    // empty request.
    std::string buffer(4, ' ');
    EXPECT_EQ(ErrorOf([] { WriteFields(1, {1}); }), 54);
    EXPECT_EQ(ErrorOf([] { ReadField(2, FieldKind::Number); }), 54);
    EXPECT_EQ(ErrorOf([] { EndOfFile(2); }), 54);
    EXPECT_EQ(ErrorOf([&] { GetRecord(1, 1, buffer); }), 54);
    EXPECT_EQ(ErrorOf([] { PutRecord(2, 1, "x"); }), 54);
}

TEST_F(Files, BinaryModeWritesInPlaceAndKeepsTheBytesBeyond) {
    Put("bank.bin", "0123456789");
    OpenFile("bank.bin", FileMode::Binary, 1);
    // Binary positions count bytes from 1. "ab" at 3 turns 0123456789 into 01ab456789 and leaves
    // the position at 5, where "cd" then makes it 01abcd6789.
    PutRecord(1, 3, "ab");
    PutRecord(1, std::nullopt, "cd");  // at the current position, just after "ab"
    std::string three(3, ' ');
    // In Binary mode the buffer's length says how many bytes to read: three from position 8 are
    // bytes 8 to 10, the last of the file.
    GetRecord(1, 8, three);
    EXPECT_EQ(three, "789");
    EXPECT_TRUE(EndOfFile(1)) << "the position is past the end after reading 8 to 10";
    std::string two(2, ' ');
    // Reading bytes 1 and 2 moves the position back to 3, so the end of file is no longer
    // reported. It follows the position and does not stick once reached.
    GetRecord(1, 1, two);
    EXPECT_FALSE(EndOfFile(1));
    std::string ten(10, ' ');
    GetRecord(1, 1, ten);
    EXPECT_EQ(ten, "01abcd6789");

    std::string kept = "old";
    // Three bytes from position 9 would need bytes 9 to 11, but the file has ten. The read fails
    // as a whole instead of handing over the two that exist.
    EXPECT_EQ(ErrorOf([&] { GetRecord(1, 9, kept); }), 62) << "bytes outside the file";
    EXPECT_EQ(kept, "old") << "a failed read leaves the buffer";
    EXPECT_EQ(ErrorOf([&] { GetRecord(1, 0, kept); }), 63);
    EXPECT_EQ(ErrorOf([] { PutRecord(1, 0, "x"); }), 63);
    // Writing at 13 in a file of ten bytes leaves a gap at 11 and 12, which reads as zero bytes.
    // The expected string is given its length of 13 because it would otherwise end at the first
    // zero.
    PutRecord(1, 13, "Z");
    CloseFile(1);
    EXPECT_EQ(Bytes("bank.bin"), std::string("01abcd6789\0\0Z", 13));
}

TEST_F(Files, RandomModeRecordsAreNumberedFromOne) {
    // With a record length of 4, record n starts at byte offset (n - 1) * 4, so record 2 covers
    // offsets 4 to 7.
    OpenFile("index.bin", FileMode::Random, 2, 4);
    EXPECT_EQ(ErrorOf([] { PutRecord(2, 0, "HEAD"); }), 63) << "record 0 is skipped";
    PutRecord(2, 2, "BBBB");
    PutRecord(2, 1, "AAAA");
    // The last record touched was 1, although 2 had been written before it. The next one is
    // therefore 2, and "CC" with two zero bytes replaces "BBBB" entirely.
    PutRecord(2, std::nullopt, "CC");  // the record after the last one: 2
    // Seven characters do not fit a record of four. Nothing is written, as the final size of 8
    // bytes shows: two records and no third.
    EXPECT_EQ(ErrorOf([] { PutRecord(2, 3, "TOOLONG"); }), 5);
    // Left empty on purpose of the check: in Random mode the record length sets how much is read,
    // and the string comes back with four characters.
    std::string record;
    GetRecord(2, 1, record);
    EXPECT_EQ(record, "AAAA");
    GetRecord(2, 2, record);
    EXPECT_EQ(record, std::string("CC\0\0", 4)) << "a short record is padded";
    EXPECT_EQ(ErrorOf([&] { GetRecord(2, 3, record); }), 62) << "beyond the last record";
    EXPECT_EQ(ErrorOf([&] { GetRecord(2, -1, record); }), 63);
    EXPECT_TRUE(EndOfFile(2));
    CloseFile(2);
    EXPECT_EQ(Bytes("index.bin"), std::string("AAAACC\0\0", 8));
}

TEST_F(Files, BinaryAndRandomOpenForReadingWhereWritingIsRefused) {
    ReadOnlyBankFolder readOnly;
    if (!ReadOnlyBankFolder::WritingRefused()) GTEST_SKIP() << "permission bits do not stop this process";
    for (FileMode mode : {FileMode::Binary, FileMode::Random}) {
        SCOPED_TRACE(mode == FileMode::Binary ? "Binary" : "Random");
        // The name is given in another case and with a backslash. The read below needs the
        // channel, so a failed open ends the test here.
        ASSERT_EQ(ErrorOf([&] { OpenFile("bank\\WRDBNK4.BIN", mode, 1, 5); }), 0);
        std::string record(5, ' ');
        GetRecord(1, 2, record);
        // The same number 2 means different places. Binary starts at byte 2 and gives "12345";
        // Random skips one record of five bytes and gives "56789".
        EXPECT_EQ(record, mode == FileMode::Binary ? "12345" : "56789");
        // The refusal comes with the write and not with the open, both for a numbered position and
        // for the current one.
        EXPECT_EQ(ErrorOf([] { PutRecord(1, 1, "x"); }), 70) << "writing stays refused";
        EXPECT_EQ(ErrorOf([] { PutRecord(1, std::nullopt, "x"); }), 70);
        CloseFile(1);
        EXPECT_EQ(Bytes("bank/WrdBnk4.bin"), "0123456789");
    }
    struct Case {
        const char* what;
        const char* name;
        FileMode mode;
    };
    // Falling back to reading makes sense only for a file that exists and a mode that can read it.
    // Creating needs a writable folder, and Output and Append can do nothing but write, so each of
    // these gives 70.
    const Case refused[] = {
        {"a file that would have to be created", "bank\\WrdFnd4.bin", FileMode::Binary},
        {"the same, as records", "bank\\WrdFnd4.bin", FileMode::Random},
        {"Output never falls back", "bank\\WrdBnk4.bin", FileMode::Output},
        {"nor Append", "bank\\WrdBnk4.bin", FileMode::Append},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf([&] { OpenFile(c.name, c.mode, 1, 5); }), 70);
        EXPECT_EQ(FreeChannel(), 1);
    }
    EXPECT_FALSE(Exists("bank/WrdFnd4.bin"));
}

TEST_F(Files, ALineThatDoesNotFitLeavesNoPartOfItBehind) {
    for (FileMode mode : {FileMode::Append, FileMode::Output}) {
        SCOPED_TRACE(mode == FileMode::Append ? "Append" : "Output");
        std::filesystem::remove("USR00001.PTS");
        OpenFile("USR00001.PTS", mode, 1);
        WriteFields(1, {"ANN", 1});
        const std::string first = "\"ANN\",1\r\n";
        {
            // The first line takes 9 bytes, so the limit is 15. The next line needs 22, which
            // means its first 6 bytes fit and the rest do not; those 6 must be gone again after
            // the error.
            FileSizeLimit fullDisk(first.size() + 6);  // room for half the next line
            EXPECT_EQ(ErrorOf([] { WriteFields(1, {"BOB", "03-22-26", 120}); }), 61);
            EXPECT_EQ(Bytes("USR00001.PTS"), first);
        }
        // The limit ended with the block above, so this write has room. The channel must still be
        // usable after error 61, without being opened again.
        WriteFields(1, {"CAT", 2});
        CloseFile(1);
        EXPECT_EQ(Bytes("USR00001.PTS"), first + "\"CAT\",2\r\n") << "the next line starts where the file ended";
    }
}

// A file whose last line was cut short before (a crash, another tool) keeps it,
// and an appended line still starts a line of its own.
TEST_F(Files, AnAppendedLineStartsALineOfItsOwn) {
    struct Case {
        const char* before;
        const char* after;
    };
    // An empty file and one ending in CR LF or a bare LF get no extra line end. Only the last
    // case, which stops inside a field, gets a CR LF before the new line.
    for (const Case& c :
         {Case{"", "\"ANN\",1\r\n"}, Case{"\"ZOE\",5\r\n", "\"ZOE\",5\r\n\"ANN\",1\r\n"},
          Case{"\"ZOE\",5\n", "\"ZOE\",5\n\"ANN\",1\r\n"}, Case{"\"ZOE\",\"12-0", "\"ZOE\",\"12-0\r\n\"ANN\",1\r\n"}}) {
        SCOPED_TRACE(c.before);
        Put("USR00002.PTS", c.before);
        OpenFile("USR00002.PTS", FileMode::Append, 1);
        WriteFields(1, {"ANN", 1});
        CloseFile(1);
        EXPECT_EQ(Bytes("USR00002.PTS"), c.after);
    }
}

TEST_F(Files, WildcardsMatchAsOnAPc) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // Pattern and name are compared part by part around the dot. "*" stays within its part, so it
    // misses read.me, while "*.*" also takes README, whose second part is empty. In "a?c.t*" the
    // "?" uses up the c of ac.txt, and the pattern's own c finds nothing.
    const Case cases[] = {
        {"*.pts", "Usr12345.PTS", true},
        {"*.pts", "usr.pts.bak", false},
        {"*.pts", "pts", false},
        {"usr?????.pts", "USR12345.PTS", true},
        {"usr?????.pts", "usr1234.pts", true},  // "?" also matches the end of the part
        {"?sr1234.pts", "sr1234.pts", false},   // but not a character that is not there
        {"*", "README", true},
        {"*", "read.me", false},
        {"*.*", "README", true},
        {"*.*", "read.me", true},
        {"WrdBnk4.bin", "WRDBNK4.BIN", true},
        {"WrdBnk4.bin", "WrdBnk4.bin.old", false},
        {"*x.txt", "abc.txt", true},  // "*" takes the rest of the part
        {"a?c.t*", "abc.txt", true},
        {"a?c.t*", "ac.txt", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
    }
}

TEST_F(Files, DeleteFilesTakesEveryMatchOfAnyCaseAndNothingElse) {
    Put("Usr10001.PTS", "a");
    Put("usr10002.pts", "b");
    Put("notes.txt", "c");
    Put("usr.pts.bak", "d");
    // The folder's name fits the pattern, so only its being a folder can save it.
    std::filesystem::create_directory("folder.pts");
    Put("SCORES/WrdBnk4.bin", "e");

    DeleteFiles("*.PTS");
    EXPECT_FALSE(Exists("Usr10001.PTS"));
    EXPECT_FALSE(Exists("usr10002.pts"));
    EXPECT_TRUE(Exists("notes.txt"));
    EXPECT_TRUE(Exists("usr.pts.bak"));
    EXPECT_TRUE(Exists("folder.pts")) << "folders are not deleted";

    // The folder folder.pts is still there and still matches by name, yet the error is 53: a
    // folder does not count as a match.
    EXPECT_EQ(ErrorOf([] { DeleteFiles("*.pts"); }), 53) << "no match";
    DeleteFiles("scores\\wrdbnk4.BIN");
    EXPECT_FALSE(Exists("SCORES/WrdBnk4.bin"));
    EXPECT_EQ(ErrorOf([] { DeleteFiles("nowhere\\*.*"); }), 76);
}

TEST_F(Files, RenameFileRefusesAnExistingNameAndAMissingOne) {
    Put("qv-exec.{e}", "program");
    Put("TARVELIN.EXE", "other");
    // The target is taken under another spelling, which must count as taken. On a file system that
    // tells case apart, a plain rename would succeed and leave two names that differ only in case.
    EXPECT_EQ(ErrorOf([] { RenameFile("qv-exec.{e}", "tarvelin.exe"); }), 58);
    EXPECT_EQ(Bytes("TARVELIN.EXE"), "other") << "nothing replaced";
    EXPECT_EQ(ErrorOf([] { RenameFile("qv-bldbl.{e}", "lexbld_9.exe"); }), 53);
    EXPECT_EQ(ErrorOf([] { RenameFile("QV-EXEC.{E}", "nowhere\\tarvelin.exe"); }), 76);

    std::filesystem::create_directory("scores");
    // The source and the target's folder are found in any case, while the new file name keeps the
    // spelling given here.
    RenameFile("QV-EXEC.{E}", "Scores\\FLA.EXE");
    EXPECT_EQ(Bytes("scores/FLA.EXE"), "program");
    EXPECT_FALSE(Exists("qv-exec.{e}"));
}

// A folder on another file system (scores as a link to a synced disk): the
// move is a copy and a delete, the program still runnable, nothing left behind.
TEST_F(Files, RenameFileMovesOntoAnotherFileSystemByCopying) {
    std::filesystem::create_directory("other");
    TestMount disk;
    if (!MountTmpfs(disk, (std::filesystem::current_path() / "other").string(), 256)) {
        GTEST_SKIP() << "no right to mount a file system here";
    }
    // The text is long, and its ending differs from the rest, so a copy that stops early or drops
    // its last piece cannot compare equal.
    const std::string program = std::string(200000, 'p') + "end";
    Put("QV-Flash.{E}", program);
    // An unusual mode, so that a copy made with common default permissions would not pass the
    // check below.
    chmod("QV-Flash.{E}", 0751);
    std::filesystem::create_directory_symlink("other", "scores");
    RenameFile("QV-Flash.{E}", "scores\\FLA.EXE");
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of 200003
    // characters.
    EXPECT_TRUE(Bytes("other/FLA.EXE") == program) << "copied whole";
    EXPECT_FALSE(Exists("QV-Flash.{E}"));
    struct stat moved {};
    ASSERT_EQ(stat("other/FLA.EXE", &moved), 0);
    // st_mode also holds the file type; the mask keeps just the permission bits, with set-user-ID
    // and the like.
    EXPECT_EQ(moved.st_mode & 07777, 0751u);

    // And back, as the program end moves it; a taken name is refused as always.
    RenameFile("scores\\FLA.EXE", "QV-Flash.{E}");
    EXPECT_TRUE(Bytes("QV-Flash.{E}") == program);
    EXPECT_FALSE(Exists("other/FLA.EXE"));
    // The refusal has to hold on the copying path too, where writing the target could otherwise
    // replace what is there.
    Put("other/FLA.EXE", "taken");
    EXPECT_EQ(ErrorOf([] { RenameFile("QV-Flash.{E}", "scores\\FLA.EXE"); }), 58);
    EXPECT_EQ(Bytes("other/FLA.EXE"), "taken");
}

TEST_F(Files, NamesResolveToTheEntryOfAnyCase) {
    Put("SCORES/WrdBnk4.bin", "bank");
    Put("SCORES/FileList.Txt", "old listing");
    // Each part of the path is matched to the entry on disk, the folder as well as the file, and
    // backslashes come out as slashes.
    EXPECT_EQ(ResolvePath("scores\\WRDBNK4.BIN"), "SCORES/WrdBnk4.bin");
    EXPECT_EQ(ResolvePath("scores/new.txt"), "SCORES/new.txt") << "a missing name is kept for creation";
    EXPECT_EQ(ResolvePath("..\\no-such-folder\\x"), (folder.parent_path() / "no-such-folder/x").string())
        << "\"..\" is taken from the current folder's name";

    OpenFile("scores\\FILELIST.TXT", FileMode::Output, 1);
    CloseFile(1);
    EXPECT_EQ(Bytes("SCORES/FileList.Txt"), "") << "the existing file was truncated";
    // The two files put there at the start are the only entries. A third would mean that Output
    // had created FILELIST.TXT beside the old file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("SCORES"), {}), 2) << "no second file";

    OpenFile("Scores\\wrdbnk4.bin", FileMode::Binary, 1);
    std::string four(4, ' ');
    GetRecord(1, 1, four);
    EXPECT_EQ(four, "bank");
}

TEST_F(Files, NamesOfAnyCaseFollowTheFolderAsItChanges) {
    Put("SCORES/Usr10001.PTS", "one");
    // This first look-up matters for the rest: if the folder's listing is remembered, it is
    // remembered from here on, and the steps below would show a stale answer.
    EXPECT_EQ(ResolvePath("SCORES/USR10001.PTS"), "SCORES/Usr10001.PTS");
    // Each change after a look-up is seen by the next one.
    Put("SCORES/Usr10002.PTS", "two");
    EXPECT_EQ(ResolvePath("SCORES/USR10002.PTS"), "SCORES/Usr10002.PTS") << "a file made since";
    std::filesystem::rename("SCORES/Usr10001.PTS", "SCORES/usr10001.pts");
    EXPECT_EQ(ResolvePath("SCORES/USR10001.PTS"), "SCORES/usr10001.pts") << "a file renamed since";
    std::filesystem::remove("SCORES/usr10001.pts");
    EXPECT_EQ(ResolvePath("SCORES/USR10001.PTS"), "SCORES/USR10001.PTS") << "a file deleted since";
    // Neither spelling equals the name asked for. Capitals sort before small letters in byte
    // order, so "AUsr.pts" comes first, whichever order the folder lists them in.
    Put("SCORES/AUsr.pts", "");
    Put("SCORES/ausr.PTS", "");
    EXPECT_EQ(ResolvePath("SCORES/AUSR.PTS"), "SCORES/AUsr.pts") << "of two spellings the first in order";
}

TEST_F(Files, FoldersAreChangedAndMadeWithTheirErrors) {
    std::filesystem::create_directory("SCORES");
    ChangeFolder("scores");
    EXPECT_EQ(std::filesystem::current_path(), folder / "SCORES");
    // Going back up is needed for the checks that follow, which name their folders from the
    // scratch folder.
    ChangeFolder("..");
    EXPECT_EQ(std::filesystem::current_path(), folder);
    EXPECT_EQ(ErrorOf([] { ChangeFolder("nowhere"); }), 76);
    EXPECT_EQ(std::filesystem::current_path(), folder);

    EXPECT_EQ(ErrorOf([] { MakeFolder("Scores"); }), 75) << "exists, in another case";
    EXPECT_EQ(ErrorOf([] { MakeFolder("nowhere\\deeper"); }), 76);
    MakeFolder("scores\\sub");
    EXPECT_TRUE(std::filesystem::is_directory("SCORES/sub"));
}

TEST_F(Files, NoFolderLiesAboveTheRoot) {
    const std::filesystem::path here = std::filesystem::current_path();
    std::string toRoot = "..";
    // The path's first element is "/" and the string already holds one step, so the loop skips two
    // elements. For /tmp/x it adds one step, giving "..\.." for two folders.
    for (auto below = std::next(here.begin(), 2); below != here.end(); ++below) toRoot += "\\..";
    // One step more than the root allows. The whole change is refused; it does not stop at the
    // root, as the system's own reading of "/.." would.
    EXPECT_EQ(ErrorOf([&] { ChangeFolder(toRoot + "\\.."); }), 76);
    EXPECT_EQ(std::filesystem::current_path(), here) << "a refused change stays where it was";

    ChangeFolder(toRoot);
    ASSERT_EQ(std::filesystem::current_path(), "/");
    // The last path would end in an existing folder if ".." at the root were ignored, so it shows
    // that the step itself is refused.
    for (const char* path : {"..", "\\..", "/..\\tmp"}) {
        EXPECT_EQ(ErrorOf([&] { ChangeFolder(path); }), 76) << path;
        EXPECT_EQ(std::filesystem::current_path(), "/") << path;
    }
}

// "outside/kept.txt" stands for a file of another folder that a name of ours
// may be made to reach.
struct Standing {
    const char* what;
    std::function<void(const char* name)> make;
};

// In each of these the name itself is no regular file, though the first link leads to one. The
// dangling link is there to catch an open that follows it and creates outside/new.txt.
const Standing kStandings[] = {
    {"a link to a file elsewhere", [](const char* name) { EXPECT_EQ(symlink("outside/kept.txt", name), 0); }},
    {"a link to a folder elsewhere", [](const char* name) { EXPECT_EQ(symlink("outside", name), 0); }},
    {"a dangling link", [](const char* name) { EXPECT_EQ(symlink("outside/new.txt", name), 0); }},
    {"a named pipe", [](const char* name) { mkfifo(name, 0644); }},
};

// A fresh outside/kept.txt, and what `standing` puts at `name`.
void MakeStanding(const Standing& standing, const char* name) {
    // Everything is rebuilt for each case, so that a change made through a link in one case cannot
    // show up in the next.
    std::filesystem::remove_all("outside");
    ScratchFolderConsole::Put("outside/kept.txt", "kept");
    // Removes the link or pipe itself and never a link's target.
    std::filesystem::remove(name);
    standing.make(name);
}

bool IsRegularFile(const char* name) {
    struct stat status {};
    // lstat looks at the name itself; stat would follow a link and report the regular file behind
    // it.
    return lstat(name, &status) == 0 && S_ISREG(status.st_mode);
}

TEST_F(Files, TheProgramsOwnFilesAreMadeAnewWhereSomethingElseStands) {
    for (FileMode mode : {FileMode::Output, FileMode::Binary, FileMode::Random}) {
        for (const Standing& standing : kStandings) {
            SCOPED_TRACE(standing.what);
            SCOPED_TRACE(static_cast<int>(mode));
            MakeStanding(standing, "WrdBnk4.bin");

            // The name is asked for in small letters, so the entry must be found in any case first
            // and then replaced under its own spelling, WrdBnk4.bin.
            ASSERT_EQ(ErrorOf([&] { OpenFile("wrdbnk4.bin", mode, 1, 4); }), 0);
            const bool lines = mode == FileMode::Output;
            if (lines) WriteFields(1, {Value("bank")});
            else PutRecord(1, 1, "bank");
            CloseFile(1);
            EXPECT_TRUE(IsRegularFile("WrdBnk4.bin"));
            EXPECT_EQ(Bytes("WrdBnk4.bin"), lines ? "\"bank\"\r\n" : "bank");
            EXPECT_EQ(Bytes("outside/kept.txt"), "kept");
            // Only kept.txt may be in there. Writing through the dangling link would have added
            // new.txt as a second entry.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator("outside"), {}), 1) << "nothing made there";
        }
    }
}

TEST_F(Files, AFileEmptiedByOutputLeavesItsOtherNameAsItWas) {
    Put("outside/kept.txt", "kept");
    // A hard link gives one file two names. Truncating it in place would empty kept.txt as well,
    // so Output has to put a new file at the name it was given.
    ASSERT_EQ(link("outside/kept.txt", "FileList.Txt"), 0);
    OpenFile("FileList.Txt", FileMode::Output, 1);
    WriteFields(1, {Value("listing")});
    CloseFile(1);
    EXPECT_EQ(Bytes("outside/kept.txt"), "kept");
    EXPECT_EQ(Bytes("FileList.Txt"), "\"listing\"\r\n");
}

TEST_F(Files, AFileReadOrAddedToMustBeARegularFileAtItsName) {
    for (FileMode mode : {FileMode::Input, FileMode::Append}) {
        for (const Standing& standing : kStandings) {
            SCOPED_TRACE(standing.what);
            SCOPED_TRACE(static_cast<int>(mode));
            MakeStanding(standing, "USR10001.PTS");

            // At once, for a pipe too: nothing waits for its other end.
            EXPECT_EQ(ErrorOf([&] { OpenFile("Usr10001.pts", mode, 1); }), 75);
            EXPECT_EQ(FreeChannel(), 1);
            // Unlike Output, Binary and Random, these two modes need the contents that are there,
            // so they refuse and replace nothing.
            EXPECT_FALSE(IsRegularFile("USR10001.PTS")) << "left as it was";
            EXPECT_EQ(Bytes("outside/kept.txt"), "kept");
            EXPECT_FALSE(Exists("outside/new.txt"));
        }
    }
}

TEST_F(Files, DotDotLeadsBackTheWayALinkedFolderWasReached) {
    // prog/scores is a link to elsewhere/scores; elsewhere holds a program of its own.
    std::filesystem::create_directories("elsewhere/scores");
    Put("elsewhere/TARVELIN.EXE", "not ours");
    Put("prog/TARVELIN.EXE", "ours");
    // Both parent folders hold a program of the same name, so following ".." by the wrong way
    // opens "not ours" instead of failing unnoticed.
    std::filesystem::create_directory_symlink(folder / "elsewhere/scores", "prog/scores");

    ChangeFolder("prog\\scores");
    EXPECT_EQ(std::filesystem::current_path(), folder / "elsewhere/scores") << "the files are the link's";
    EXPECT_EQ(CurrentFolder(), (folder / "prog/scores").string());
    // The ".." takes "scores" off the name the folder was reached by. The system's own ".." would
    // lead from the link's target to elsewhere.
    EXPECT_EQ(ResolvePath("..\\tarvelin.exe"), (folder / "prog/TARVELIN.EXE").string());
    OpenFile("..\\Tarvelin.exe", FileMode::Input, 1);
    EXPECT_EQ(ReadField(1, FieldKind::Text).text, "ours");
    CloseFile(1);

    ChangeFolder("..");
    EXPECT_EQ(std::filesystem::current_path(), folder / "prog");
    // Each ".." undoes the "scores" just before it, so the path ends in prog, where it began.
    ChangeFolder("scores\\..\\scores\\..");
    EXPECT_EQ(std::filesystem::current_path(), folder / "prog");

    // A name that no longer names this folder (left by another program, say),
    // or one with steps to take, counts for nothing.
    for (const std::string& stale :
         {std::string("/"), std::string("prog"), folder.string() + "/elsewhere/../prog", folder.string() + "/prog/."}) {
        // PWD is believed only if it is an absolute path without "." or ".." steps that leads to
        // the current folder. The third value does lead to prog but contains a step, so the real
        // path is given instead.
        setenv("PWD", stale.c_str(), 1);
        EXPECT_EQ(CurrentFolder(), (folder / "prog").string()) << stale;
    }
}

TEST_F(Files, PlainFileNamesStayInTheirFolder) {
    for (const char* name : {"USR12345.PTS", "qv-exec.{e}", "FileList.Txt"}) EXPECT_TRUE(IsPlainFileName(name)) << name;
    // Separators of both kinds are refused, and so are an empty name and a control character.
    // "x..y" shows that two dots in a row are refused even inside a name.
    for (const char* name : {"", ".", "..", "..\\qvq.exe", "a/b", "scores\\x", "x..y", "a\nb"}) {
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    }
}

TEST_F(Files, FlushAllFilesClosesEveryChannelWithItsDataWritten) {
    OpenFile("log.txt", FileMode::Output, 1);
    OpenFile("bank.bin", FileMode::Binary, 2);
    WriteFields(1, {"line"});
    PutRecord(2, 1, "bytes");
    // The descriptor is noted while the channel is open, because the channel gives no way to ask
    // for it after the flush.
    int fd = Con().files.channels[1].fd;
    FlushAllFiles();
    // fcntl fails on a number that is not open. The check has to come before the files are read
    // back, since a new open could be given the same number.
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the descriptor is closed";
    EXPECT_EQ(FreeChannel(), 1);
    EXPECT_EQ(Bytes("log.txt"), "\"line\"\r\n");
    EXPECT_EQ(Bytes("bank.bin"), "bytes");
}

}  // namespace
}  // namespace tarvelin
