// SPDX-License-Identifier: GPL-3.0-or-later
// What the drill program's end-to-end scenarios share: reading the screen as
// the program wrote it, waiting for a screen, typing a key and waiting for what
// it leads to, and finding the right choice from the bank itself.
#pragma once

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "wordbank/bank_files.h"

namespace tarvelin {

// "1" to "9", and "0" for the tenth choice.
inline char ChoiceLabel(int choice) { return choice == 10 ? '0' : static_cast<char>('0' + choice); }

constexpr int kFirstChoiceRow = 12;

// A row of the visible page in code page 437, as the program wrote it.
inline std::string Cp437Row(const RigRun& run, int row) {
    std::string text;
    for (int column = 1; column <= 80; ++column) text += static_cast<char>(CellAt(run, row, column).character);
    return text;
}

inline std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

inline std::vector<std::string> Split(const std::string& text, char separator) {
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

inline std::vector<BankEntryText> ReadBank(const std::filesystem::path& scores) {
    const std::string text = FileText(scores / "WrdBnk4.bin");
    const std::string index = FileText(scores / "WrdFnd4.bin");
    std::vector<BankEntryText> entries;
    for (size_t at = 0; at + kIndexRecordLength <= index.size(); at += kIndexRecordLength) {
        const BankIndexRecord record = UnpackIndexRecord(std::string_view(index).substr(at, kIndexRecordLength));
        if (record.headStart < 1 || record.defStart < 1) continue;
        const auto piece = [&](int32_t start, int16_t length) {
            return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
        };
        entries.push_back(
            {piece(record.headStart, record.headLength), Split(piece(record.defStart, record.defLength), '|')});
    }
    return entries;
}

// The test word in the box: row 6 holds " No. n  HEADWORD ".
inline std::string BoxedHeadword(const RigRun& run) {
    const std::string row = Cp437Row(run, 6);
    const size_t number = row.find("No.");
    const size_t start = row.find("  ", number + 4);
    const size_t end = row.rfind(" \xBA");
    if (number == std::string::npos || start == std::string::npos || end == std::string::npos || end <= start) {
        return {};
    }
    return row.substr(start + 2, end - start - 2);
}

// The number key of the choice that carries a meaning of the test word; 0
// when none does, or more than one: a distractor drawn from another word (or
// the test word again) can show one of its meanings too, and the screen does
// not tell which choice the drill counts as right. A seeded run draws alike
// every time, so such a question is in every run of it or in none.
inline int CorrectChoice(const RigRun& run, const std::vector<BankEntryText>& bank, int choices) {
    const std::string headword = BoxedHeadword(run);
    int found = 0;
    for (int k = 1; k <= choices; ++k) {
        const std::string shown = Trimmed(Cp437Row(run, kFirstChoiceRow + k - 1).substr(4));
        const bool meaning = !shown.empty() && std::any_of(bank.begin(), bank.end(), [&](const BankEntryText& entry) {
            return entry.headword == headword &&
                   std::any_of(entry.meanings.begin(), entry.meanings.end(),
                               [&](const std::string& text) { return Trimmed(text) == shown; });
        });
        if (meaning && found != 0) return 0;
        if (meaning) found = k;
    }
    return found;
}

// Polls the visible page until `shown` holds, for up to `timeoutMillis` of real time.
inline bool WaitUntil(RigRun& run, const std::function<bool()>& shown, int timeoutMillis = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    while (!shown()) {
        if (std::chrono::steady_clock::now() >= deadline || WaitForExit(run, 0)) return shown();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline bool Shows(const RigRun& run, std::string_view text) {
    for (const std::string& row : ScreenText(run)) {
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

// The text shows now or within the time given: a screen is read while it is
// still being drawn, so a text that follows the one waited for may come later.
inline bool ShowsSoon(RigRun& run, std::string_view text, int timeoutMillis = 10000) {
    return WaitUntil(
        run, [&] { return Shows(run, text); }, timeoutMillis);
}

// Types `keys` (each once the program asks for it) and waits until the screen
// shows what they lead to.
inline bool PressUntil(RigRun& run, std::string_view keys, const std::function<bool()>& next,
                       int timeoutMillis = 10000) {
    return TypeKeys(run, keys) && WaitUntil(run, next, timeoutMillis);
}

// Types `keys` and waits until the program has read them and asks for the next
// key: what they led to is on the screen.
inline bool PressAndSettle(RigRun& run, std::string_view keys) {
    return TypeKeys(run, keys) && WaitUntilAnswerAwaited(run);
}

// A question is up once its last choice is labelled and its time is shown.
// The box reads " No. n" or, to keep its width even, " No.  n".
inline bool QuestionShown(const RigRun& run, int number, int choices) {
    const std::string row = Cp437Row(run, 6);
    const size_t label = row.find("No. ");
    return label != std::string::npos && std::atoi(row.c_str() + label + 3) == number &&
           Cp437Row(run, kFirstChoiceRow + choices - 1).substr(1, 2) == std::string(1, ChoiceLabel(choices)) + "." &&
           Cp437Row(run, 4).find("Remaining") != std::string::npos;
}

// The introduction, once it waits for Enter (its word blinks), passed.
// Until the introduction, its bank built, waits for Enter: its word blinks.
inline bool IntroductionWaits(RigRun& run, int timeoutMillis = 60000) {
    return WaitUntil(
        run, [&] { return CellAt(run, 24, 35).attribute == (0x80 | 0x10 | 10); }, timeoutMillis);
}

inline bool PassIntroduction(RigRun& run) {
    return IntroductionWaits(run) && PressUntil(run, "{Enter}", [&] { return Shows(run, "Type A New User-name"); });
}

// Past the introduction to the list of previous users.
inline bool PassIntroductionToTheList(RigRun& run) {
    return IntroductionWaits(run) &&
           PressUntil(run, "{Enter}", [&] { return Shows(run, "Listing Of Previous Users /Drills"); });
}

// The number a set-up selector on `row` shows.
inline int SelectorValue(const RigRun& run, int row) {
    const std::string shown = Cp437Row(run, row).substr(44, 9);
    const size_t digit = shown.find_first_of("0123456789");
    return digit == std::string::npos ? -1 : std::atoi(shown.c_str() + digit);
}

// Down until the selector shows `value`, then Enter.
inline bool SelectValue(RigRun& run, int row, int value) {
    if (!WaitUntilAnswerAwaited(run)) return false;
    for (int presses = 0; presses < 40 && SelectorValue(run, row) != value; ++presses) {
        if (!PressAndSettle(run, "{Down}")) return false;
    }
    return SelectorValue(run, row) == value &&
           PressUntil(run, "{Enter}", [&] { return Cp437Row(run, row).substr(24, 4) == " OK "; });
}

// From the set-up's reading-speed selector to the announcement: the three
// selectors set, the reading measurement skipped.
inline bool SelectDrillSettings(RigRun& run, const std::string& name, int wordsPerMinute, int words, int choices) {
    return SelectValue(run, 9, wordsPerMinute) && WaitForText(run, "number of words") && SelectValue(run, 10, words) &&
           WaitForText(run, "Definition Choices") && SelectValue(run, 11, choices) &&
           PressUntil(run, "{Enter}", [&] { return Shows(run, "Skip The Reading Measurement"); }) &&
           PressUntil(run, "{Enter}", [&] { return Shows(run, "Attention: " + name); });
}

// From the new-user name field to the announcement.
inline bool SetUpNewUser(RigRun& run, const std::string& name, int wordsPerMinute, int words, int choices) {
    return TypeKeys(run, name + "{Enter}") && PressUntil(run, "{Space}", [&] { return Shows(run, "Reading Speed"); }) &&
           SelectDrillSettings(run, name, wordsPerMinute, words, choices);
}

// From the announcement through the start prompt to question 1.
inline bool BeginDrill(RigRun& run, int choices) {
    return PressUntil(run, "{Enter}", [&] { return Shows(run, "When You Are Set To Begin The Drill"); }) &&
           PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 1, choices); });
}

// ---- whole sessions ----------------------------------------------------------

constexpr std::string_view kCorrectBanner = "Y O U R  S E L E C T I O N  I S  C O R R E C T";
constexpr std::string_view kSequelNotice = "Wants You To Learn The Missed Words.";
// The notice's short form (one word missed, or the last question) has only its
// homonym lines.
constexpr std::string_view kSequelHomonymLine = "displayed  for a repeated Test-Word  may differ";
constexpr std::string_view kAnotherDrillPrompt = "<F7=End This Session>";
constexpr std::string_view kFinalScoreLabel = "Final Score on this Drill was";

// The rating of a drill worth 250 points or more waits for Enter with its
// prompt on row 7, before the final score.
inline bool RatingShown(const RigRun& run) {
    return Cp437Row(run, 7).find("Press <Enter> To Continue") != std::string::npos;
}

// What a question leads to: a scenario knows which, and waits for that alone.
enum class After { NextQuestion, SequelNotice, ShortSequelNotice, Rating, FinalScore };

inline bool Shown(const RigRun& run, After after, int nextQuestion, int choices) {
    switch (after) {
        case After::NextQuestion: return QuestionShown(run, nextQuestion, choices) && !Shows(run, kSequelHomonymLine);
        case After::SequelNotice: return Shows(run, kSequelNotice);
        case After::ShortSequelNotice: return Shows(run, kSequelHomonymLine) && !Shows(run, kSequelNotice);
        case After::Rating: return RatingShown(run);
        case After::FinalScore: return Shows(run, kFinalScoreLabel) && !RatingShown(run);
    }
    return false;
}

inline std::function<bool()> AfterQuestion(const RigRun& run, int number, int choices, After after) {
    return [&run, number, choices, after] { return Shown(run, after, number + 1, choices); };
}

// The revealed answer of a question whose time ran out waits for Enter: the
// prompt under the choices (the explanation after it covers them).
inline bool TimeOutRevealed(const RigRun& run) {
    return Cp437Row(run, 23).find("Press <Enter> To Continue") != std::string::npos &&
           Cp437Row(run, kFirstChoiceRow).substr(1, 2) == "1.";
}

// A question left to run out of time: the revealed answer, the explanation and
// the prompt after it, each passed with Enter, until `next` shows.
// A clock held for answers goes on for this question, and is held again from
// the one `next` shows.
inline bool LetTimeRunOut(RigRun& run, const std::function<bool()>& next, int timeoutMillis = 30000) {
    const bool holding = HoldsClockForAnswers(run);
    HoldClockForAnswers(run, false);
    const bool passed = WaitUntil(
                            run, [&] { return TimeOutRevealed(run); }, timeoutMillis) &&
                        PressUntil(run, "{Enter}", [&] { return Shows(run, "has expired."); }) &&
                        PressUntil(run, "{Enter}", [&] { return !Shows(run, "has expired."); });
    HoldClockForAnswers(run, holding);
    return passed && PressUntil(run, "{Enter}", next);
}

// From the rating to the final score.
inline bool PassRating(RigRun& run) {
    return WaitUntil(run, [&] { return RatingShown(run); }) &&
           PressUntil(run, "{Enter}", [&] { return Shown(run, After::FinalScore, 0, 0); });
}

// A whole drill of `words` questions left to run out of time one by one; ends
// on the final score, past the rating when the last question leads to one
// (`last`: Rating for a drill worth 250 points or more, else FinalScore). Each missed word comes back in one of the
// last questions, from the last one down, so the first repeat, after the missed-word notice, is the first question past
// half way; the notice is short when only one word was missed before it, or it comes before the last question.
inline bool LetEveryQuestionRunOut(RigRun& run, int words, int choices, After last) {
    const int firstRepeat = (words + 1) / 2 + 1;
    for (int number = 1; number <= words; ++number) {
        After after = number == words ? last : After::NextQuestion;
        if (number + 1 == firstRepeat && firstRepeat <= words) {
            after = number == 1 || firstRepeat == words ? After::ShortSequelNotice : After::SequelNotice;
        }
        if (!LetTimeRunOut(run, AfterQuestion(run, number, choices, after))) return false;
        if ((after == After::SequelNotice || after == After::ShortSequelNotice) &&
            !PressUntil(run, "{Enter}", AfterQuestion(run, number, choices, After::NextQuestion))) {
            return false;
        }
    }
    return last == After::FinalScore || PassRating(run);
}

// The right choice typed as soon as question `number` asks for it, and Enter
// past the banner, to what the question leads to. In time on a loaded machine
// only with the clock held for answers (HoldClockForAnswers).
inline bool AnswerRight(RigRun& run, const std::vector<BankEntryText>& bank, int number, int choices, After after) {
    if (!WaitUntil(run, [&] { return QuestionShown(run, number, choices); }) || !WaitUntilAnswerAwaited(run)) {
        return false;
    }
    const int right = CorrectChoice(run, bank, choices);
    return right != 0 &&
           PressUntil(run, std::string(1, ChoiceLabel(right)), [&] { return Shows(run, kCorrectBanner); }) &&
           PressUntil(run, "{Enter}", AfterQuestion(run, number, choices, after));
}

// The perfect score the announcement gives ("is 50 Points."); -1 until it shows.
inline int AnnouncedPerfectScore(const RigRun& run) {
    for (const std::string& row : ScreenText(run)) {
        const size_t end = row.find(" Points.");
        const size_t at = row.rfind("is ", end);
        if (end != std::string::npos && at != std::string::npos && row.find("Attention") == std::string::npos) {
            std::string digits;
            for (char c : row.substr(at + 3, end - at - 3)) {
                if (c >= '0' && c <= '9') digits += c;
            }
            if (!digits.empty()) return std::atoi(digits.c_str());
        }
    }
    return -1;
}

// The drill's final score as its result shows it; -1 when it is not shown.
inline int ShownFinalScore(const RigRun& run) {
    constexpr std::string_view kLabel = "Final Score on this Drill was ";
    for (const std::string& row : ScreenText(run)) {
        const size_t at = row.find(kLabel);
        if (at != std::string::npos) return std::atoi(row.c_str() + at + kLabel.size());
    }
    return -1;
}

// From the drill result through the learning curve, the chart and the
// statistics to the another-drill prompt.
inline bool ResultsToAnotherDrillPrompt(RigRun& run, const std::string& userName) {
    return WaitUntil(run, [&] { return Shown(run, After::FinalScore, 0, 0); }) &&
           PressUntil(run, "{Enter}", [&] { return Shows(run, "T H E    L E A R N I N G   C U R V E"); }) &&
           PressUntil(run, "{Enter}", [&] { return Shows(run, "Latest Scores As Of"); }) &&
           PressUntil(run, "{Enter}", [&] { return Shows(run, "These are " + userName + "'S Drill Statistics."); }) &&
           PressUntil(run, "{Enter}", [&] { return Shows(run, kAnotherDrillPrompt); });
}

// The row of the user list that shows `name` (rows 2 to 11), 0 when none does.
inline int ListRowOf(const RigRun& run, const std::string& name) {
    for (int row = 2; row <= 11; ++row) {
        if (Trimmed(Cp437Row(run, row).substr(0, 47)) == name) return row;
    }
    return 0;
}

// `name` chosen from the user list (the list is drawn once it has been read):
// the bar moved to its row, Enter, and the past-scores notice naming them.
inline bool ChooseFromList(RigRun& run, const std::string& name) {
    if (!WaitUntil(run, [&] { return ListRowOf(run, name) != 0; })) return false;
    const int row = ListRowOf(run, name);
    const auto barOn = [&](int r) { return CellAt(run, r, 20).attribute == 0x4F; };
    if (!WaitUntilAnswerAwaited(run)) return false;
    for (int presses = 0; presses < 10 && !barOn(row); ++presses) {
        if (!PressAndSettle(run, "{Down}")) return false;
    }
    return barOn(row) &&
           PressUntil(run, "{Enter}", [&] { return Shows(run, "Press <F1O> To View " + name + "'s Past Scores"); });
}

// A start of the program folder's launcher up to `name`'s reading-speed
// selector: past the introduction, `name` chosen, the past-scores notice passed.
inline bool StartAndChooseUser(RigRun& run, const std::string& folder, const std::string& name, uint32_t clockRate) {
    StartProgram(run, folder, folder + "/qvq.exe", clockRate);
    return IntroductionWaits(run) && PressUntil(run, "{Enter}", [&] { return ListRowOf(run, name) != 0; }) &&
           ChooseFromList(run, name) && PressUntil(run, "{Space}", [&] { return Shows(run, "Set Reading Speed"); });
}

// The rows of the statistics table: one per stored drill.
inline int StatisticsRows(const RigRun& run) {
    const std::regex drillRow("^ +[01][0-9]-[0-3][0-9]-[0-9][0-9] +[0-9]?[0-9]:[0-5][0-9].*");
    int rows = 0;
    for (const std::string& row : ScreenText(run)) rows += std::regex_match(row, drillRow);
    return rows;
}

// The history files (".PTS" in any case) of the scores folder, by name.
inline std::vector<std::filesystem::path> HistoryFiles(const std::filesystem::path& scores) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(scores)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (extension == ".PTS") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The history file whose first line is `userName`'s; empty when there is none.
inline std::filesystem::path HistoryFileOf(const std::filesystem::path& scores, const std::string& userName) {
    for (const auto& file : HistoryFiles(scores)) {
        if (FileText(file).rfind("\"" + userName + "\",", 0) == 0) return file;
    }
    return {};
}

// True when `line` is one stored drill of these values, as the drill program
// writes it: "NAME","mm-dd-yy","hh:mm",words,choices,wpm,perfect,score and CRLF.
inline bool IsHistoryLine(const std::string& line, const std::string& userName, int words, int choices,
                          int wordsPerMinute, int perfectScore, int score) {
    const std::regex shape(
        "\"([^\"]*)\",\"[01][0-9]-[0-3][0-9]-[0-9][0-9]\",\"[0-2][0-9]:[0-5][0-9]\","
        "(-?[0-9]+),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\r\n");
    std::smatch parts;
    return std::regex_match(line, parts, shape) && parts[1] == userName && std::stoi(parts[2]) == words &&
           std::stoi(parts[3]) == choices && std::stoi(parts[4]) == wordsPerMinute &&
           std::stoi(parts[5]) == perfectScore && std::stoi(parts[6]) == score;
}

// The lines of a file, each with its CRLF.
inline std::vector<std::string> CrlfLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        const size_t next = end == std::string::npos ? text.size() : end + 2;
        lines.push_back(text.substr(at, next - at));
        at = next;
    }
    return lines;
}

// What keeps `folder` from being as the program end leaves it (the bank gone,
// the four program files under their hidden names); empty when nothing does.
inline std::string ProgramEndLeftovers(const std::string& folder) {
    namespace fs = std::filesystem;
    std::string leftovers;
    for (const char* bank : {"scores/WrdBnk4.bin", "scores/WrdFnd4.bin"}) {
        if (fs::exists(fs::path(folder) / bank)) leftovers += std::string(bank) + " is still there; ";
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    for (const char* hidden : {"qv-flash.{e}", "qv-rwrds.{e}", "qv-bldbl.{e}", "qv-exec.{e}"}) {
        if (std::find(names.begin(), names.end(), hidden) == names.end()) {
            leftovers += std::string(hidden) + " is missing; ";
        }
    }
    for (const char* working : {"tarvelin.exe", "lexbld_9.exe", "lexbld10.exe", "scores/fla.exe"}) {
        if (fs::exists(fs::path(folder) / working)) leftovers += std::string(working) + " is still there; ";
    }
    return leftovers;
}

}  // namespace tarvelin
