// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for tarvelin.exe at the end of the builder chain: reads the bank the
// builders left in scores (decoding the index itself) and shows what it found.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "console/console.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing bank shows up as size 0 on row
// 6.
std::string FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Records count from 1 and take 12 bytes each, low byte first: record 268 at offset 0 starts at
// byte 267 * 12 = 3204. The caller must keep the record inside the index.
long IndexField(const std::string& index, long record, int offset, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        // Without the unsigned char step, a byte of 0x80 or more could sign-extend and set the
        // higher bits of the value.
        value |= static_cast<uint32_t>(static_cast<unsigned char>(index[(record - 1) * 12 + offset + i])) << (8 * i);
    }
    return size == 2 ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
}

// Every record starts where the last one ended, its definitions right after its headword.
std::string ChainReport(const std::string& bank, const std::string& index) {
    // Positions count from 1, so the first headword must come right after 30 leading bytes.
    long next = 31;
    for (long n = 1; n <= static_cast<long>(index.size() / 12); ++n) {
        long headStart = IndexField(index, n, 0, 4), headLength = IndexField(index, n, 4, 2);
        long defStart = IndexField(index, n, 6, 4), defLength = IndexField(index, n, 10, 2);
        if (headStart != next || defStart != headStart + headLength) return "chain broken at " + std::to_string(n);
        next = defStart + defLength;
    }
    // The last record must end on the bank's last byte: for 21000 bytes, next is 21001.
    if (next != static_cast<long>(bank.size()) + 1) return "chain ends at " + std::to_string(next);
    return "chain ok";
}

}  // namespace

int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] {
        using namespace tarvelin;
        std::string bank = FileBytes("scores/WrdBnk4.bin");
        std::string index = FileBytes("scores/WrdFnd4.bin");
        SetColour(7, 0);
        Locate(6, 1);
        PrintText("bank " + std::to_string(bank.size()) + " index " + std::to_string(index.size()));
        // Record 268 needs 3216 bytes; with a shorter index, rows 7 to 9 are not written.
        if (index.size() >= 268 * 12) {
            Locate(7, 1);
            PrintText("record 1 " + std::to_string(IndexField(index, 1, 0, 4)) + " " +
                      std::to_string(IndexField(index, 1, 4, 2)) + " " + std::to_string(IndexField(index, 1, 6, 4)) +
                      " " + std::to_string(IndexField(index, 1, 10, 2)));
            Locate(8, 1);
            PrintText("record 268 at " + std::to_string(IndexField(index, 268, 0, 4)));
            Locate(9, 1);
            PrintText(ChainReport(bank, index));
        }
        // Comes last because the tests wait for this text before they read the rows above.
        Locate(10, 1);
        PrintText("stand-in done");
        EndProgram();
    });
}
