// SPDX-License-Identifier: GPL-3.0-or-later
// `tarvelin export`: a user's words as a flashcard import and the history as
// CSV, to standard output or into the program folder's exports/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/command_run.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

// Runs the built command on a scratch folder holding two users' records and checks its output byte
// for byte. The two --stdout runs come first because their output is the yardstick for the files
// written later. Failing calls are told apart by exit status: 1 for an unknown user, 2 for a
// missing user or unknown format.
std::string Command() { return BuiltProgramsFolder() + "/tarvelin"; }

TEST(ExportCommand, WordsAndHistoryGoToStandardOutputOrToExports) {
    ScratchFolder folder = MakeScratchProgramFolder();
    const fs::path scores = fs::path(folder.path) / "scores";
    fs::create_directories(scores);
    WriteFile(scores / "Usr10001.PTS", "\"ANN LEE\",\"03-15-26\",\"14:07\",20,4,150,120,96\r\n");
    // The record holds word and pronunciation in one field and no meaning, so the export has to
    // split "ABATE (uh BATE)" and get the Back column from elsewhere.
    WriteFile(scores / "Usr10001.MEM", "1\tABATE (uh BATE)\t3.5\t5.0\t03-15-2026\t2\t1\tagain\t9\t12\r\n");
    WriteFile(scores / "Usr10002.PTS", "\"BOB\",\"03-15-26\",\"14:07\",20,4,150,120,96\r\n");

    const CommandRun words =
        RunCommand({Command(), "export", "--user", "ann lee", "--folder", folder.path, "--stdout"});
    ASSERT_EQ(words.status, 0) << words.errors;
    EXPECT_EQ(words.output,
              "#separator:tab\n#html:false\n#columns:Front\tBack\tPronunciation\tMissed\n"
              "ABATE\tto subside | to reduce | to diminish\tuh BATE\t1\n");
    // The percentage is score over perfect score: 96 / 120 gives 80. The date 03-15-26 comes out
    // as 2026-03-15.
    const CommandRun history =
        RunCommand({Command(), "export", "--user", "ANN LEE", "--folder", folder.path, "--format", "csv", "--stdout"});
    EXPECT_EQ(history.output,
              "date,time,words,choices,reading speed,perfect score,score,percentage\r\n"
              "2026-03-15,14:07,20,4,150,120,96,80\r\n");

    const CommandRun files = RunCommand({Command(), "export", "--user", "ANN LEE", "--folder", folder.path});
    ASSERT_EQ(files.status, 0) << files.errors;
    size_t written = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(folder.path) / "exports")) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 matches only a prefix, so a file for BOB would fail here.
        EXPECT_EQ(name.rfind("ANN_LEE-", 0), 0u) << name;
        EXPECT_NE(files.output.find(name), std::string::npos) << "said where it went: " << files.output;
        EXPECT_EQ(FileText(entry.path()), name.ends_with("-words.txt") ? words.output : history.output);
        ++written;
    }
    // Without this count, an empty exports/ or a single file would pass the loop.
    EXPECT_EQ(written, 2u);

    EXPECT_EQ(RunCommand({Command(), "export", "--user", "NOBODY", "--folder", folder.path}).status, 1);
    EXPECT_EQ(RunCommand({Command(), "export", "--folder", folder.path}).status, 2);
    // BOB has a history file, so status 2 comes from the format and not from an unknown user.
    EXPECT_EQ(RunCommand({Command(), "export", "--user", "BOB", "--format", "xls", "--folder", folder.path}).status, 2);
}

}  // namespace
}  // namespace tarvelin
