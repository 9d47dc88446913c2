// A first drill from a fresh program folder, as a newcomer meets it: the
// launcher, both builders and the drill program's introduction, a new user's
// set-up, then three questions answered wrong-then-right, let run out, and right,
// and q. The folder is left as the program end leaves it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>
#include <thread>
#include <utility>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "wordbank/bank_files.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

constexpr int kChoices = 4;
constexpr int kFirstChoiceRow = 12;

// A row of the visible page in code page 437, as the program wrote it.
std::string Cp437Row(const RigRun& run, int row) {
    std::string text;
    for (int column = 1; column <= 80; ++column) text += static_cast<char>(CellAt(run, row, column).character);
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// The bank as the builders wrote it: each entry's headword and its meanings.
struct BankEntryText {
    std::string headword;
    std::vector<std::string> meanings;
};

std::vector<BankEntryText> ReadBank(const fs::path& scores) {
    const std::string text = FileText(scores / "WrdBnk4.bin");
    const std::string index = FileText(scores / "WrdFnd4.bin");
    std::vector<BankEntryText> entries;
    for (size_t at = 0; at + kIndexRecordLength <= index.size(); at += kIndexRecordLength) {
        const BankIndexRecord record = UnpackIndexRecord(std::string_view(index).substr(at, kIndexRecordLength));
        if (record.headStart < 1 || record.defStart < 1) continue;
        const auto piece = [&](int32_t start, int16_t length) {
            return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
        };
        entries.push_back({piece(record.headStart, record.headLength),
                           Split(piece(record.defStart, record.defLength), '|')});
    }
    return entries;
}

// The test word in the box: row 6 holds " No. n  HEADWORD ".
std::string BoxedHeadword(const RigRun& run) {
    const std::string row = Cp437Row(run, 6);
    const size_t number = row.find("No.");
    const size_t start = row.find("  ", number + 4);
    const size_t end = row.rfind(" \xBA");
    if (number == std::string::npos || start == std::string::npos || end == std::string::npos || end <= start) {
        return {};
    }
    return row.substr(start + 2, end - start - 2);
}

// The number key of the choice that carries a meaning of the test word.
int CorrectChoice(const RigRun& run, const std::vector<BankEntryText>& bank) {
    const std::string headword = BoxedHeadword(run);
    for (const BankEntryText& entry : bank) {
        if (entry.headword != headword) continue;
        for (int k = 1; k <= kChoices; ++k) {
            const std::string shown = Trimmed(Cp437Row(run, kFirstChoiceRow + k - 1).substr(4));
            for (const std::string& meaning : entry.meanings) {
                if (!shown.empty() && Trimmed(meaning) == shown) return k;
            }
        }
    }
    return 0;
}

// Polls the visible page until `shown` holds, for up to `timeoutMillis` of real time.
bool WaitUntil(RigRun& run, const std::function<bool()>& shown, int timeoutMillis = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    while (!shown()) {
        if (std::chrono::steady_clock::now() >= deadline || WaitForExit(run, 0)) return shown();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool Shows(const RigRun& run, std::string_view text) {
    for (const std::string& row : ScreenText(run)) {
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

// Many screens flush the keyboard before they wait: a key typed in that moment
// is gone. Types `keys` again until the screen shows what they lead to.
bool PressUntil(RigRun& run, std::string_view keys, const std::function<bool()>& next) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!TypeKeys(run, keys)) return false;
        if (WaitUntil(run, next, 1500)) return true;
    }
    return false;
}

// A question is up once its last choice is labelled and its time is shown.
// The box reads " No. n" or, to keep its width even, " No.  n".
bool QuestionShown(const RigRun& run, int number) {
    const std::string row = Cp437Row(run, 6);
    const size_t label = row.find("No. ");
    return label != std::string::npos && std::atoi(row.c_str() + label + 3) == number &&
           Cp437Row(run, kFirstChoiceRow + kChoices - 1).substr(1, 2) == std::to_string(kChoices) + "." &&
           Cp437Row(run, 4).find("Remaining") != std::string::npos;
}

class DrillSession : public ::testing::Test {
protected:
    DrillSession() { EXPECT_EQ(InstallProgramFolder(folder.path), 0); }

    ScratchFolder folder = MakeScratchProgramFolder();
};

TEST_F(DrillSession, NewUsersFirstDrillThroughAWrongAnswerATimeOutAndARightAnswer) {
    RigRun run;
    run.keyGapMillis = 40;
    StartProgram(run, folder.path, folder.path + "/qvq.exe", 20);

    // The introduction, once the bank is built, waits for Enter when its word blinks.
    ASSERT_TRUE(WaitUntil(run, [&] { return CellAt(run, 24, 35).attribute == (0x80 | 0x10 | 10); }, 30000))
        << ScreenDump(run, true);
    EXPECT_EQ(Cp437Row(run, 22).substr(25, 26), "\x10 QV-XA Ashgrove   V3.OO \x11") << ScreenDump(run);
    EXPECT_EQ(CellAt(run, 22, 26).attribute, 0x49) << ScreenDump(run, true);  // 9 on 4
    EXPECT_TRUE(Shows(run, "Please Press <Enter> To Continue . . . .")) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, "Edition 4: Verbal Word Bank")) << ScreenDump(run);
    const fs::path scores = fs::path(folder.path) / "scores";
    const std::vector<BankEntryText> bank = ReadBank(scores);
    ASSERT_GE(bank.size(), 350u);

    // A new user: 20 words a minute, 5 words, 4 choices; the reading measurement skipped.
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Type A New User-name"); })) << ScreenDump(run);
    ASSERT_TRUE(TypeKeys(run, "ANN{Enter}")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Space}", [&] { return Shows(run, "Reading Speed"); })) << ScreenDump(run);
    for (const auto& [script, next] : std::vector<std::pair<const char*, const char*>>{
             {"{Down}{Down}{Down}{Down}{Enter}", "number of words"},
             {"{Down}{Down}{Down}{Down}{Enter}", "Definition Choices"},
             {"{Down}{Down}{Down}{Down}{Down}{Down}{Enter}", "Skip The Reading Measurement"}}) {
        ASSERT_TRUE(TypeKeys(run, script)) << ScreenDump(run);
        if (std::string_view(next) == "Skip The Reading Measurement") {
            ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, next); })) << ScreenDump(run);
        } else {
            ASSERT_TRUE(WaitForText(run, next)) << ScreenDump(run);
        }
    }
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "Attention: ANN"); })) << ScreenDump(run);

    // The announcement.
    ASSERT_TRUE(WaitForText(run, "is 4 Points.")) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, "of 20 Words Per Minute,")) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, "for 5 Words")) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, "with Four Definition Choices")) << ScreenDump(run);

    // The start prompt, then question 1.
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "When You Are Set To Begin The Drill"); }))
        << ScreenDump(run);
    EXPECT_TRUE(Shows(run, " Be A Speed Reader! ")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 1); })) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, "For each WORD above, choose the closest DEFINITION below.")) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, " Testing   5 Words With Four Choices Each")) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, " A Perfect Score Is     4 Points")) << ScreenDump(run);

    // Question 1: a wrong choice first, then the right one.
    int right = CorrectChoice(run, bank);
    ASSERT_NE(right, 0) << ScreenDump(run);
    const int wrong = right % kChoices + 1;
    const int wrongRow = kFirstChoiceRow + wrong - 1;
    ASSERT_TRUE(TypeKeys(run, std::to_string(wrong))) << ScreenDump(run);
    ASSERT_TRUE(WaitForText(run, "DO AGAIN")) << ScreenDump(run);
    EXPECT_EQ(Cp437Row(run, wrongRow).substr(4, 8), "DO AGAIN") << ScreenDump(run);
    EXPECT_EQ(CellAt(run, wrongRow, 5).attribute, 0x80 | 0x40 | 7) << ScreenDump(run, true);  // 23 on 4
    EXPECT_EQ(CellAt(run, wrongRow, 2).character, 'X') << ScreenDump(run);
    ASSERT_TRUE(TypeKeys(run, std::to_string(right))) << ScreenDump(run);
    ASSERT_TRUE(WaitForText(run, "Y O U R  S E L E C T I O N  I S  C O R R E C T")) << ScreenDump(run);
    EXPECT_EQ(CellAt(run, 10, 20).attribute, 0x2F) << ScreenDump(run, true);  // 15 on 2
    EXPECT_TRUE(WaitForText(run, "Cumulative Score Displays Next")) << ScreenDump(run);

    // Question 2: the time runs out; the right answer is shown, then explained.
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 2); })) << ScreenDump(run);
    right = CorrectChoice(run, bank);
    ASSERT_NE(right, 0) << ScreenDump(run);
    const int rightRow = kFirstChoiceRow + right - 1;
    ASSERT_TRUE(WaitUntil(run, [&] { return CellAt(run, rightRow, 4).character == 0xFB; }, 20000))
        << ScreenDump(run);
    EXPECT_EQ(CellAt(run, rightRow, 4).attribute, 0x80 | 0x10 | 12) << ScreenDump(run, true);  // 28 on 1
    ASSERT_TRUE(WaitForText(run, "Press <Enter> To Continue . . .")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return Shows(run, "has expired."); })) << ScreenDump(run);
    EXPECT_TRUE(Shows(run, "The time to study the definitions at  20 words per minute has expired."))
        << ScreenDump(run);
    EXPECT_TRUE(Shows(run, "Of the Four definitions shown, the nearest in meaning is;")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return !Shows(run, "has expired."); })) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 3); })) << ScreenDump(run);

    // Question 3: right at once, then q.
    right = CorrectChoice(run, bank);
    ASSERT_NE(right, 0) << ScreenDump(run);
    ASSERT_TRUE(TypeKeys(run, std::to_string(right))) << ScreenDump(run);
    ASSERT_TRUE(WaitForText(run, "Y O U R  S E L E C T I O N  I S  C O R R E C T")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "q", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);

    // The bank is gone, the program files hidden, the user's history file kept.
    EXPECT_FALSE(fs::exists(scores / "WrdBnk4.bin"));
    EXPECT_FALSE(fs::exists(scores / "WrdFnd4.bin"));
    for (const char* hidden : {"qv-flash.{e}", "qv-rwrds.{e}", "qv-bldbl.{e}", "qv-exec.{e}"}) {
        bool found = false;
        for (const auto& entry : fs::directory_iterator(folder.path)) {
            std::string name = entry.path().filename().string();
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            found = found || name == hidden;
        }
        EXPECT_TRUE(found) << hidden;
    }
    for (const char* working : {"tarvelin.exe", "lexbld_9.exe", "lexbld10.exe", "scores/fla.exe"}) {
        EXPECT_FALSE(fs::exists(fs::path(folder.path) / working)) << working;
    }
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(run, row), "") << ScreenDump(run);
}

}  // namespace
}  // namespace tarvelin
