// SPDX-License-Identifier: GPL-3.0-or-later
// Writing and reading the bank text and the bank index.
#include "wordbank/bank_files.h"

#include <optional>

#include "console/console.h"

namespace tarvelin {
namespace {

// Turns index records into 12 bytes and back, and moves them and the entry texts through console
// channels. A builder has PlaceBankEntry work out where an entry goes, then gives that one place
// to WriteBankTexts and WriteIndexRecord, whose channels must already be open. For reading,
// ReadIndexRecord yields the starts and lengths that ReadBankText takes.
void PutLittleEndian(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t GetLittleEndian(std::string_view bytes, int offset, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended
        // and set all the higher bits of the value.
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return value;
}

}  // namespace

std::string PackIndexRecord(const BankIndexRecord& record) {
    std::string bytes;
    bytes.reserve(kIndexRecordLength);
    PutLittleEndian(bytes, static_cast<uint32_t>(record.headStart), 4);
    PutLittleEndian(bytes, static_cast<uint16_t>(record.headLength), 2);
    PutLittleEndian(bytes, static_cast<uint32_t>(record.defStart), 4);
    PutLittleEndian(bytes, static_cast<uint16_t>(record.defLength), 2);
    return bytes;
}

BankIndexRecord UnpackIndexRecord(std::string_view bytes) {
    BankIndexRecord record;
    record.headStart = static_cast<int32_t>(GetLittleEndian(bytes, 0, 4));
    // The cast to int16_t restores the sign: the bytes FF FF arrive as 65535 and become -1.
    record.headLength = static_cast<int16_t>(GetLittleEndian(bytes, 4, 2));
    record.defStart = static_cast<int32_t>(GetLittleEndian(bytes, 6, 4));
    record.defLength = static_cast<int16_t>(GetLittleEndian(bytes, 10, 2));
    return record;
}

BankIndexRecord PlaceBankEntry(long position, const WordEntry& entry) {
    BankIndexRecord place;
    place.headStart = static_cast<int32_t>(position);
    place.headLength = static_cast<int16_t>(entry.headword.size());
    // A headword of 5 characters placed at 1 fills positions 1 to 5, so the definitions start at 1
    // + 5 = 6.
    place.defStart = place.headStart + place.headLength;
    place.defLength = static_cast<int16_t>(entry.definitions.size());
    return place;
}

void WriteBankTexts(const BankIndexRecord& place, const WordEntry& entry) {
    PutRecord(kBankTextChannel, place.headStart, entry.headword);
    PutRecord(kBankTextChannel, place.defStart, entry.definitions);
}

void WriteIndexRecord(long recordNumber, const BankIndexRecord& place) {
    PutRecord(kBankIndexChannel, recordNumber, PackIndexRecord(place));
}

BankIndexRecord ReadIndexRecord(long recordNumber) {
    int channel = FreeChannel();
    OpenFile(kBankIndexName, FileMode::Random, channel, kIndexRecordLength);
    std::string bytes(kIndexRecordLength, '\0');
    GetRecord(channel, recordNumber, bytes);
    CloseFile(channel);
    return UnpackIndexRecord(bytes);
}

std::string ReadBankText(int channel, long position, int length) {
    // A negative length must not reach the size_t cast below, where -1 would turn into a huge
    // size.
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), ' ');
    GetRecord(channel, position, text);
    return text;
}

}  // namespace tarvelin
