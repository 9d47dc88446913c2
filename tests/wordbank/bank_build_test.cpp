// SPDX-License-Identifier: GPL-3.0-or-later
// A real build of the word bank by both builders, one after the other on the
// same simulated machine, and the bank the drill program then reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/run_work_folder.h"
#include "operation.h"
#include "tests/scoped_variable.h"
#include "tests/wordbank/private_mount.h"
#include "tests/wordbank/program_folder.h"
#include "wordbank/bank_files.h"
#include "wordbank/builder.h"
#include "wordbank/source_rows.h"
#include "wordbank/word_lists.h"

namespace tarvelin {
namespace {

// Every entry of a list, in order, skipping its first `skip` rows.
std::vector<WordEntry> ListEntries(std::string_view list, int skip) {
    std::vector<WordEntry> entries;
    SourceListReader reader{list};
    for (SourceRow row = ReadSourceRow(reader); !row.headword.empty(); row = ReadSourceRow(reader)) {
        if (skip > 0) {
            --skip;
        } else if (row.headword != "***") {
            entries.push_back({row.headword, row.definitions});
        }
    }
    return entries;
}

class BankBuild : public ProgramFolder {
protected:
    BankBuild() {
        std::filesystem::create_directory("scores");
        // The next programs only need to exist: the simulated machine stops at their start.
        WriteFile("lexbld10.exe", "");
        WriteFile("tarvelin.exe", "");
    }

    // One builder as its own program; returns the program it started in its place.
    std::string RunAsProgram(const BuilderDesign& design) {
        AttachMachine(*machine.link);  // a fresh program on the same machine
        try {
            RunBuilder(design);
        } catch (const ProgramStartedInPlace& started) {
            return std::filesystem::path(started.path).filename().string();
        } catch (const ProgramEnded&) {
        }
        return "";
    }

    void BuildBothParts() {
        ASSERT_EQ(RunAsProgram(Lexbld9Design()), "lexbld10.exe");
        handedOver = machine.block->handoffWord;
        ASSERT_EQ(RunAsProgram(Lexbld10Design()), "tarvelin.exe");
        // Now as the drill program: in scores, failed reads counted and skipped.
        AttachMachine(*machine.link);
        ChangeFolder("scores");
        OnError([this](int error) {
            errors.push_back(error);
            return ResumeNext();
        });
    }

    std::string BankText(long position, int length) {
        int channel = FreeChannel();
        OpenFile(kBankTextName, FileMode::Binary, channel);
        std::string text = ReadBankText(channel, position, length);
        CloseFile(channel);
        return text;
    }

    // The screen a builder ended on: the lines from row 10, column 10, in 80 columns.
    void ExpectFailureScreen(const std::vector<std::string>& lines) {
        EXPECT_EQ(machine.block->display.width, 80);
        for (int row = 1; row <= 25; ++row) {
            std::string expected(80, ' ');
            size_t line = static_cast<size_t>(row - 10);
            if (row >= 10 && line < lines.size()) expected.replace(9, lines[line].size(), lines[line]);
            EXPECT_EQ(RowText(row), expected) << "row " << row;
        }
    }

    uint16_t handedOver = 0;
    std::vector<int> errors;
};

TEST_F(BankBuild, BothBuildersWriteEveryEntryBackToBack) {
    BuildBothParts();
    EXPECT_EQ(handedOver, 16342);
    EXPECT_EQ(std::filesystem::file_size("WrdBnk4.bin"), 21000u);
    EXPECT_EQ(std::filesystem::file_size("WrdFnd4.bin"), 351u * 12);

    BankIndexRecord first = ReadIndexRecord(1);
    EXPECT_EQ(first.headStart, 31);
    EXPECT_EQ(first.headLength, 15);
    EXPECT_EQ(first.defStart, 46);
    EXPECT_EQ(first.defLength, 32);
    EXPECT_EQ(BankText(31, 47), "ABATE (uh BATE)to subside|to reduce|to diminish");
    EXPECT_EQ(BankText(1, 30), ListEntries(TestWordList(), 0).front().headword) << "the notice line";

    std::vector<WordEntry> expected = ListEntries(TestWordList(), 1);
    for (const WordEntry& part : ListEntries(WordPartList(), 0)) expected.push_back(part);
    ASSERT_EQ(expected.size(), 351u);

    int channel = FreeChannel();
    OpenFile(kBankTextName, FileMode::Binary, channel);
    long next = 31;
    for (long n = 1; n <= 351; ++n) {
        BankIndexRecord record = ReadIndexRecord(n);
        ASSERT_EQ(record.headStart, next) << "record " << n;
        ASSERT_EQ(record.defStart, record.headStart + record.headLength) << "record " << n;
        EXPECT_EQ(ReadBankText(channel, record.headStart, record.headLength), expected[n - 1].headword);
        EXPECT_EQ(ReadBankText(channel, record.defStart, record.defLength), expected[n - 1].definitions);
        if (n == 268) {
            EXPECT_EQ(record.headStart, handedOver) << "the second builder starts where the first ended";
        }
        next = record.defStart + record.defLength;
    }
    CloseFile(channel);
    EXPECT_EQ(next, 21001);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BankBuild, ReadingBeyondTheBankIsAReadError) {
    BuildBothParts();
    BankIndexRecord beyond = ReadIndexRecord(352);
    EXPECT_EQ(beyond.headStart, 0);
    EXPECT_EQ(beyond.headLength, 0);
    EXPECT_EQ(BankText(20990, 20), std::string(20, ' '));
    EXPECT_EQ(BankText(0, 5), std::string(5, ' '));
    EXPECT_EQ(errors, (std::vector<int>{kInputPastEnd, kInputPastEnd, kBadRecordNumber}));
    errors.clear();
    ReadIndexRecord(0);
    EXPECT_EQ(errors, std::vector<int>{kBadRecordNumber});
}

// Files left over from an earlier, longer bank: the first builder starts them
// empty, so no tail of the old bank survives.
TEST_F(BankBuild, LeftOverLongerBankIsCutToTheNewLength) {
    WriteFile("scores/WrdBnk4.bin", std::string(25000, '\x01'));
    WriteFile("scores/WrdFnd4.bin", std::string(400 * 12, '\xff'));
    BuildBothParts();

    std::string text = FileText("WrdBnk4.bin");
    ASSERT_EQ(text.size(), 21000u);
    EXPECT_EQ(text.substr(30, 15), "ABATE (uh BATE)");
    EXPECT_EQ(text.find('\x01'), std::string::npos);

    std::string index = FileText("WrdFnd4.bin");
    ASSERT_EQ(index.size(), 351u * 12);
    BankIndexRecord last = UnpackIndexRecord(index.substr(350 * 12, 12));
    EXPECT_EQ(last.defStart + last.defLength, 21001);
}

std::vector<std::string> BankWriteScreen(const std::string& file, const std::string& reason, bool deleted = true) {
    return {"The word bank could not be written.", "   " + file, reason,
            deleted ? "The unfinished word bank has been deleted." : "The unfinished word bank could not be deleted.",
            "Start Tarvelin again once this is put right."};
}

struct BankFolderCase {
    const char* name;
    BuilderDesign (*design)();
    bool scoresIsAFile;  // else there is no scores at all
    std::string reason;
};

// Nothing can be written: the loading screen still runs to its end, then the
// builder says why and starts nothing.
TEST_F(BankBuild, UnwritableScoresIsToldAndNothingIsStarted) {
    const BankFolderCase cases[] = {
        {"no scores folder", Lexbld9Design, false, "The folder scores is missing."},
        {"scores a file", Lexbld9Design, true, "scores is a file, not a folder."},
        {"scores a file, second builder", Lexbld10Design, true, "scores is a file, not a folder."},
    };
    for (const BankFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("scores");
        if (c.scoresIsAFile) WriteFile("scores", "a file");
        machine.block->handoffWord = 16342;
        const int64_t start = machine.link->NowMicros();

        EXPECT_EQ(RunAsProgram(c.design()), "");
        EXPECT_GT(machine.link->NowMicros() - start, 1000000) << "the whole loading screen ran";
        ExpectFailureScreen(BankWriteScreen("scores\\WrdBnk4.bin", c.reason));
        EXPECT_EQ(std::filesystem::exists("scores"), c.scoresIsAFile);
        if (c.scoresIsAFile) {
            EXPECT_EQ(FileText("scores"), "a file");
        }
    }
}

struct SmallDiskCase {
    const char* name;
    int kilobytes;  // of the file system mounted on scores
    bool readOnly;
    bool fullAfterFirst;  // filled up once the first builder is done
    bool oldBank;         // an old bank there before it turned read-only
    std::string reason;
};

// The bank cannot be written whole: the builder that meets the failure says so,
// deletes the bank (the first builder's part too) and starts nothing.
TEST_F(BankBuild, BankThatCannotBeWrittenWholeIsToldAndDeletedWhereItCanBe) {
    const SmallDiskCase cases[] = {
        {"full in the first builder", 8, false, false, false, "The disk is full."},
        {"full in the second builder", 64, false, true, false, "The disk is full."},
        {"read-only", 64, true, false, false, "There is no permission to write this file or the folder scores."},
        {"read-only, old bank", 64, true, false, true,
         "There is no permission to write this file or the folder scores."},
    };
    // A read-only scores sends the bank to the run's own folder; where that
    // cannot be made either, the bank cannot be written.
    const ScopedVariable tmp("TMPDIR", (folder / "no-such-folder").string());
    const ScopedVariable runFolder(kRunWorkFolderVariable, std::nullopt);
    for (const SmallDiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestMount disk;
        if (!MountTmpfs(disk, (folder / "scores").string(), c.kilobytes, c.readOnly && !c.oldBank)) {
            GTEST_SKIP() << "no right to mount a file system here";
        }
        if (c.oldBank) {
            WriteFile("scores/WrdBnk4.bin", "old text");
            WriteFile("scores/WrdFnd4.bin", "old index");
            ASSERT_TRUE(RemountReadOnly(disk));
        }
        if (c.fullAfterFirst) {
            ASSERT_EQ(RunAsProgram(Lexbld9Design()), "lexbld10.exe");
            ASSERT_TRUE(IsOnTestTmpfs(disk, "scores")) << "only the test's own disk is filled";
            std::ofstream filler("scores/filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), block.size()) && filler.flush()) {
            }
            filler.close();
            EXPECT_EQ(RunAsProgram(Lexbld10Design()), "");
        } else {
            EXPECT_EQ(RunAsProgram(Lexbld9Design()), "");
        }
        ExpectFailureScreen(BankWriteScreen("scores\\WrdBnk4.bin", c.reason, !c.oldBank));
        // An old bank on a read-only disk stays, and the screen says so.
        EXPECT_EQ(std::filesystem::exists("scores/WrdBnk4.bin"), c.oldBank);
        EXPECT_EQ(std::filesystem::exists("scores/WrdFnd4.bin"), c.oldBank);
    }
}

struct NextProgramCase {
    BuilderDesign (*design)();
    const char* missing;
    std::string shownName;
    std::vector<std::string> left;  // of the four bank files
};

// The next program cannot start: the builder runs its two delete commands and
// ends on a screen that names the missing file.
TEST_F(BankBuild, NextProgramMissingRunsTheDeleteCommands) {
    const NextProgramCase cases[] = {
        {Lexbld9Design, "lexbld10.exe", "LEXBLD10.EXE", {"WrdBnk4.bin", "WrdFnd4.bin"}},
        {Lexbld10Design, "tarvelin.exe", "TARVELIN.EXE", {"WrdBnk2.bin", "WrdFnd2.bin"}},
    };
    for (const NextProgramCase& c : cases) {
        for (const char* name : {"WrdBnk2.bin", "WrdFnd2.bin", "WrdBnk4.bin", "WrdFnd4.bin"}) {
            WriteFile(std::filesystem::path("scores") / name, "old");
        }
        std::filesystem::remove(c.missing);
        machine.block->handoffWord = 16342;
        AttachMachine(*machine.link);
        int exitCode = -1;
        try {
            RunBuilder(c.design());
        } catch (const ProgramEnded& ended) {
            exitCode = ended.exitCode;
        }
        EXPECT_EQ(exitCode, 0) << c.missing;
        ExpectFailureScreen({"This file is missing.", "   " + c.shownName, "You should probably re-install Tarvelin."});
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator("scores")) {
            left.push_back(entry.path().filename().string());
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << c.missing;
    }
}

TEST_F(BankBuild, LoadingScreensShowTheLastEntryOfEachBuilder) {
    ASSERT_EQ(RunAsProgram(Lexbld9Design()), "lexbld10.exe");
    EXPECT_EQ(machine.block->display.width, 40);
    EXPECT_EQ(RowText(1), std::string(12, ' ') + "      Fast     " + std::string(13, ' '));
    EXPECT_EQ(RowText(22), "  Loading The Lib. #1 Ashgrove DataBase ");
    EXPECT_EQ(RowText(12).substr(14, 12), "Reading  267");
    EXPECT_EQ(RowText(14).find(" ZENITH (ZEE nith) "), 10u);
    EXPECT_EQ(RowText(25), std::string(40, ' ')) << "the notice is wiped on pass 100";
    EXPECT_EQ(CellAt(1, 13).attribute, 0x70) << "the speed cross in 0 on 7";
    EXPECT_EQ(CellAt(14, 12).attribute, 0x24) << "the headword in 4 on 2";
    EXPECT_EQ(CellAt(10, 1).attribute, 0x42) << "rows cleared red after the first pass";

    ASSERT_EQ(RunAsProgram(Lexbld10Design()), "tarvelin.exe");
    EXPECT_EQ(RowText(22), "  Loading The Lib. #1 Ashgrove DataBase ") << "the same screen goes on";
    EXPECT_EQ(RowText(11).substr(14, 13), "Reading   351");
    EXPECT_EQ(RowText(13).find(" -OUS * -OSE (Suffix)"), 10u) << "21 characters: 9.5 rounds to 10";
    EXPECT_EQ(RowText(12), std::string(40, ' ')) << "blanked before the first pass, then left alone";
}

}  // namespace
}  // namespace tarvelin
