// SPDX-License-Identifier: GPL-3.0-or-later
// The word bank on disk: the bank text (headwords and definitions back to back,
// positions from 1) and the bank index (one 12-byte record per entry).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvelin {

// One bank entry: the headword with its pronunciation or kind in parentheses,
// and the definitions, meanings separated by "|".
struct WordEntry {
    std::string headword;
    std::string definitions;
};

// Where an entry's two texts lie in the bank text. On disk, little-endian:
// headStart (4), headLength (2), defStart (4), defLength (2).
struct BankIndexRecord {
    int32_t headStart = 0;
    int16_t headLength = 0;
    int32_t defStart = 0;
    int16_t defLength = 0;
};

constexpr int kIndexRecordLength = 12;

// The builders work from the program folder, the drill program from scores.
constexpr std::string_view kBuilderBankTextName = "scores\\WrdBnk4.bin";
constexpr std::string_view kBuilderBankIndexName = "scores\\WrdFnd4.bin";
constexpr std::string_view kBankTextName = "wrdbnk4.bin";
constexpr std::string_view kBankIndexName = "wrdfnd4.bin";

// The channels a builder writes on: the text in Binary mode, the index in Random mode.
constexpr int kBankTextChannel = 1;
constexpr int kBankIndexChannel = 2;

std::string PackIndexRecord(const BankIndexRecord& record);
// `bytes` holds at least kIndexRecordLength bytes.
BankIndexRecord UnpackIndexRecord(std::string_view bytes);

// Where the entry's texts go when written from `position` of the bank text:
// the headword, then the definitions right after it.
BankIndexRecord PlaceBankEntry(long position, const WordEntry& entry);
// The two writes of an entry, on the builder channels (each file on its own, so
// that a builder can tell which one failed). A failing write goes to the
// program's error handler.
void WriteBankTexts(const BankIndexRecord& place, const WordEntry& entry);
void WriteIndexRecord(long recordNumber, const BankIndexRecord& place);

// Record `recordNumber` of "wrdfnd4.bin" (opened and closed again). A record
// beyond the last one is a read error; skipped, the record reads all zero.
BankIndexRecord ReadIndexRecord(long recordNumber);

// `length` bytes of the bank text open in Binary mode on `channel`, from the
// 1-based `position`. A range outside the text is a read error; skipped, the
// text reads as blanks.
std::string ReadBankText(int channel, long position, int length);

}  // namespace tarvelin
