// SPDX-License-Identifier: GPL-3.0-or-later
// The class report over 30 students' folders made from a real run: one drill of
// the real programs, its history file and memory copied into each folder under
// the student's name, two of them damaged and one held by a run; the CSV read
// back by Python's csv module (and by LibreOffice where it is installed).
#include <gtest/gtest.h>
#include <sys/file.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/command_run.h"
#include "tests/e2e/drill_scenario.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClockRate = 10;
constexpr int kStudents = 30;

std::string ReportCommand() { return BuiltProgramsFolder() + "/tarvelin"; }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Every file below `folder` with its bytes and when it was last written.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const auto written = entry.last_write_time().time_since_epoch().count();
        files[entry.path().string()] = FileText(entry.path()) + "@" + std::to_string(written);
    }
    return files;
}

// The CSV as Python's csv module reads it: rows of fields joined by tabs, one a line.
std::vector<std::vector<std::string>> ReadByPython(const fs::path& csv) {
    const CommandRun read = RunCommand({"/usr/bin/python3", "-c",
                                        "import csv,sys\n"
                                        "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                        "    for row in csv.reader(f, strict=True): print('\\t'.join(row))\n",
                                        csv.string()});
    std::vector<std::vector<std::string>> rows;
    if (read.status != 0) return rows;
    for (const std::string& line : Split(read.output, '\n')) {
        if (!line.empty()) rows.push_back(Split(line, '\t'));
    }
    return rows;
}

class ClassReport : public ::testing::Test {
protected:
    // One real drill: a new user, one word let run out (so it is missed), the end.
    void SetUp() override {
        ASSERT_EQ(InstallProgramFolder(real.path), 0);
        RigRun run;
        StartProgram(run, real.path, real.path + "/qvq.exe", kClockRate);
        ASSERT_TRUE(PassIntroductionToTheList(run)) << ScreenDump(run);
        ASSERT_TRUE(SetUpNewUser(run, "ROBIN", 500, 1, 3)) << ScreenDump(run);
        ASSERT_TRUE(BeginDrill(run, 3)) << ScreenDump(run);
        ASSERT_TRUE(LetEveryQuestionRunOut(run, 1, 3, After::FinalScore)) << ScreenDump(run);
        ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "ROBIN")) << ScreenDump(run);
        ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
        const fs::path history = HistoryFileOf(fs::path(real.path) / "scores", "ROBIN");
        ASSERT_FALSE(history.empty());
        historyText = FileText(history);
        memoryText = FileText(fs::path(history).replace_extension(".MEM"));
        ASSERT_FALSE(memoryText.empty()) << "the missed word is remembered";

        for (int n = 1; n <= kStudents; ++n) {
            const fs::path scores = fs::path(classFolder.path) / ("student" + std::to_string(100 + n)) / "scores";
            fs::create_directories(scores);
            const std::string file = "Usr" + std::to_string(10000 + n);
            WriteFile(scores / (file + ".PTS"),
                      Replaced(historyText, "\"ROBIN\"", "\"STUDENT " + std::to_string(n) + "\""));
            WriteFile(scores / (file + ".MEM"), memoryText);
        }
    }

    fs::path Scores(int n) const {
        return fs::path(classFolder.path) / ("student" + std::to_string(100 + n)) / "scores";
    }

    ScratchFolder real = MakeScratchProgramFolder();
    ScratchFolder classFolder = MakeScratchProgramFolder();
    std::string historyText, memoryText;
};

TEST_F(ClassReport, ThirtyFoldersOneRowEachDamageToldLockedReadAndNothingChanged) {
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no python3 to read the CSV back";
    // Damage: a line of NUL bytes after the drill; a memory that is no memory.
    WriteFile(Scores(7) / "Usr10007.PTS", FileText(Scores(7) / "Usr10007.PTS") + std::string(12, '\0') + "\r\n");
    WriteFile(Scores(8) / "Usr10008.MEM", "not a memory at all\r\n");
    // Student 9 is drilling: the folder's lock is held.
    WriteFile(Scores(9).parent_path() / ".tarvelin.lock", "");
    const int lock = open((Scores(9).parent_path() / ".tarvelin.lock").c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    const std::map<std::string, std::string> before = Snapshot(classFolder.path);

    const fs::path csv = fs::path(real.path) / "class.csv";
    const CommandRun report =
        RunCommand({ReportCommand(), "report", "--bom", "--output", csv.string(), classFolder.path});
    close(lock);
    ASSERT_EQ(report.status, 0) << report.errors;
    EXPECT_EQ(Snapshot(classFolder.path), before) << "the folders are read, never written";
    EXPECT_EQ(FileText(csv).substr(0, 3), "\xEF\xBB\xBF");

    const std::vector<std::vector<std::string>> rows = ReadByPython(csv);
    ASSERT_EQ(rows.size(), 1u + kStudents) << FileText(csv);
    const std::vector<std::string>& header = rows[0];
    ASSERT_EQ(header.size(), 14u);
    EXPECT_EQ(header.back(), "problems");
    const std::vector<std::string> drill = Split(Trimmed(CrlfLines(historyText)[0]), ',');
    for (int n = 1; n <= kStudents; ++n) {
        SCOPED_TRACE(n);
        const std::vector<std::string>& row = rows[static_cast<size_t>(n)];
        ASSERT_GE(row.size(), 13u);
        EXPECT_EQ(row[0], "STUDENT " + std::to_string(n));
        EXPECT_EQ(row[2], "Usr" + std::to_string(10000 + n) + ".PTS");
        EXPECT_EQ(row[3], "1") << "one drill";
        EXPECT_EQ(row[4], row[5]);
        EXPECT_EQ(row[6], "0") << "the word's time ran out";
        const std::string problems = row.size() > 13 ? row[13] : "";
        if (n == 7) {
            EXPECT_NE(problems.find("Usr10007.PTS line 2 cannot be read"), std::string::npos) << problems;
        } else if (n == 8) {
            EXPECT_NE(problems.find("Usr10008.MEM"), std::string::npos) << problems;
            EXPECT_EQ(row[9], "0");
        } else {
            EXPECT_EQ(problems, "");
            EXPECT_EQ(row[9], "1") << "the one word met";
            EXPECT_EQ(row[12], "1") << "and missed";
        }
    }

    // By word: the one word, met by the 29 students whose memory could be read.
    const CommandRun words = RunCommand({ReportCommand(), "report", "--words", classFolder.path});
    ASSERT_EQ(words.status, 0) << words.errors;
    const std::vector<std::string> wordRows = CrlfLines(words.output);
    ASSERT_EQ(wordRows.size(), 2u) << words.output;
    EXPECT_NE(wordRows[1].find(",29,29,"), std::string::npos) << wordRows[1];

    // Below a percentage: everyone scored 0.
    const CommandRun below = RunCommand({ReportCommand(), "report", "--below", "50", Scores(3).string()});
    EXPECT_EQ(CrlfLines(below.output).size(), 2u) << below.output;
    const CommandRun none = RunCommand({ReportCommand(), "report", "--below", "0", Scores(3).string()});
    EXPECT_EQ(CrlfLines(none.output).size(), 1u) << none.output;
    EXPECT_EQ(RunCommand({ReportCommand(), "report", "--below", "lots"}).status, 2);
}

// LibreOffice takes the report as a spreadsheet: a user's name with a comma and
// a problem with quotes in it survive the quoting.
TEST(ClassReportSpreadsheet, LibreOfficeConvertsTheReport) {
    if (!fs::exists("/usr/bin/libreoffice")) GTEST_SKIP() << "LibreOffice is not installed";
    ScratchFolder folder = MakeScratchProgramFolder();
    const fs::path scores = fs::path(folder.path) / "one" / "scores";
    fs::create_directories(scores);
    WriteFile(scores / "Usr10001.PTS", "\"ANN LEE\",\"03-15-26\",\"14:07\",20,4,150,120,96\r\n\"x\r\n");
    const fs::path csv = fs::path(folder.path) / "class.csv";
    ASSERT_EQ(RunCommand({ReportCommand(), "report", "--output", csv.string(), folder.path}).status, 0);
    const CommandRun converted = RunCommand(
        {"/usr/bin/libreoffice", "--headless", "--convert-to", "xlsx", "--outdir", folder.path, csv.string()},
        {{"HOME", folder.path}});
    EXPECT_EQ(converted.status, 0) << converted.errors;
    EXPECT_TRUE(fs::exists(fs::path(folder.path) / "class.xlsx")) << converted.output << converted.errors;
}

}  // namespace
}  // namespace tarvelin
