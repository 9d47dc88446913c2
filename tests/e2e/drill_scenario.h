// What the drill program's end-to-end scenarios share: reading the screen as
// the program wrote it, waiting for a screen, typing through the screens that
// flush the keyboard first, and finding the right choice from the bank itself.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
        entries.push_back({piece(record.headStart, record.headLength),
                           Split(piece(record.defStart, record.defLength), '|')});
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

// The number key of the choice that carries a meaning of the test word.
inline int CorrectChoice(const RigRun& run, const std::vector<BankEntryText>& bank, int choices) {
    const std::string headword = BoxedHeadword(run);
    for (const BankEntryText& entry : bank) {
        if (entry.headword != headword) continue;
        for (int k = 1; k <= choices; ++k) {
            const std::string shown = Trimmed(Cp437Row(run, kFirstChoiceRow + k - 1).substr(4));
            for (const std::string& meaning : entry.meanings) {
                if (!shown.empty() && Trimmed(meaning) == shown) return k;
            }
        }
    }
    return 0;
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

// Many screens flush the keyboard before they wait: a key typed in that moment
// is gone. Types `keys` again until the screen shows what they lead to.
inline bool PressUntil(RigRun& run, std::string_view keys, const std::function<bool()>& next,
                       int attemptMillis = 1500) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!TypeKeys(run, keys)) return false;
        if (WaitUntil(run, next, attemptMillis)) return true;
    }
    return false;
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
inline bool PassIntroduction(RigRun& run) {
    return WaitUntil(run, [&] { return CellAt(run, 24, 35).attribute == (0x80 | 0x10 | 10); }, 60000) &&
           PressUntil(run, "{Enter}", [&] { return Shows(run, "Type A New User-name"); });
}

// The number a set-up selector on `row` shows.
inline int SelectorValue(const RigRun& run, int row) {
    const std::string shown = Cp437Row(run, row).substr(44, 9);
    const size_t digit = shown.find_first_of("0123456789");
    return digit == std::string::npos ? -1 : std::atoi(shown.c_str() + digit);
}

// Down until the selector shows `value` (a key typed while the selector pauses
// is flushed, so each one is checked), then Enter.
inline bool SelectValue(RigRun& run, int row, int value) {
    for (int presses = 0; presses < 40 && SelectorValue(run, row) != value; ++presses) {
        const int before = SelectorValue(run, row);
        if (!TypeKeys(run, "{Down}")) return false;
        WaitUntil(run, [&] { return SelectorValue(run, row) != before; }, 300);
    }
    return SelectorValue(run, row) == value && TypeKeys(run, "{Enter}");
}

// From the new-user name field to the announcement: the three selectors set,
// the reading measurement skipped.
inline bool SetUpNewUser(RigRun& run, const std::string& name, int wordsPerMinute, int words, int choices) {
    return TypeKeys(run, name + "{Enter}") &&
           PressUntil(run, "{Space}", [&] { return Shows(run, "Reading Speed"); }) &&
           SelectValue(run, 9, wordsPerMinute) && WaitForText(run, "number of words") &&
           SelectValue(run, 10, words) && WaitForText(run, "Definition Choices") &&
           SelectValue(run, 11, choices) &&
           PressUntil(run, "{Enter}", [&] { return Shows(run, "Skip The Reading Measurement"); }) &&
           PressUntil(run, "{Enter}", [&] { return Shows(run, "Attention: " + name); });
}

// From the announcement through the start prompt to question 1.
inline bool BeginDrill(RigRun& run, int choices) {
    return PressUntil(run, "{Enter}", [&] { return Shows(run, "When You Are Set To Begin The Drill"); }) &&
           PressUntil(run, "{Enter}", [&] { return QuestionShown(run, 1, choices); });
}

}  // namespace tarvelin
