// SPDX-License-Identifier: GPL-3.0-or-later
// Fields of sequential files. Any file reads field by field to its end (each
// read takes at least one byte, a text keeps at most 255 characters); and
// values written with WriteFields read back with ReadField as they were: texts
// exactly, whole numbers exactly, reals to the seven digits they are written with.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <variant>

#include "fuzz/fuzz_support.h"

namespace tarvelin {
namespace {

constexpr const char* kFile = "fields.txt";

void Prepare() {
    static bool ready = [] {
        AttachFuzzMachine();
        std::filesystem::current_path(MakeScratchRoot("fields"));
        RecordErrorsAndResume();
        return true;
    }();
    (void)ready;
    lastError = 0;
}

void ReadAnyFile(FuzzedDataProvider& in) {
    uint64_t kinds = in.ConsumeIntegral<uint64_t>();  // bit i: field i is a number
    std::string bytes = in.ConsumeRemainingBytesAsString();
    std::ofstream(kFile, std::ios::binary | std::ios::trunc) << bytes;
    OpenFile(kFile, FileMode::Input, 1);
    FUZZ_REQUIRE(lastError == 0);
    size_t reads = 0;
    while (!EndOfFile(1)) {
        FUZZ_REQUIRE(reads <= bytes.size());
        FieldKind kind = (kinds >> (reads % 64)) & 1 ? FieldKind::Number : FieldKind::Text;
        Field field = ReadField(1, kind);
        FUZZ_REQUIRE(field.text.size() <= 255);
        ++reads;
    }
    CloseFile(1);
}

// A value WriteFields can write so that it reads back: a text without quotes
// or line ends, at most 255 characters.
using Written = std::variant<std::string, long long, double>;

Written AnyWritable(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            std::string text = in.ConsumeRandomLengthString(255);
            for (char& c : text) {
                if (c == '"' || c == '\r' || c == '\n') c = '\'';
            }
            return text;
        }
        case 1: return in.ConsumeIntegral<long long>();
        default: {
            // Any finite double, the smallest and largest included.
            if (in.ConsumeBool()) return in.ConsumeFloatingPoint<double>();
            double any = std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
            return std::isfinite(any) ? any : 0.0;
        }
    }
}

Value AsValue(const Written& w) {
    if (const auto* text = std::get_if<std::string>(&w)) return Value(*text);
    if (const auto* whole = std::get_if<long long>(&w)) return Value(*whole);
    return Value(std::get<double>(w));
}

void RoundTrip(FuzzedDataProvider& in) {
    std::vector<std::vector<Written>> lines(in.ConsumeIntegralInRange(1, 8));
    for (auto& line : lines) {
        line.resize(in.ConsumeIntegralInRange(1, 3));
        for (Written& w : line) w = AnyWritable(in);
    }
    OpenFile(kFile, FileMode::Output, 1);
    for (const auto& line : lines) {
        if (line.size() == 1) WriteFields(1, {AsValue(line[0])});
        if (line.size() == 2) WriteFields(1, {AsValue(line[0]), AsValue(line[1])});
        if (line.size() == 3) WriteFields(1, {AsValue(line[0]), AsValue(line[1]), AsValue(line[2])});
    }
    CloseFile(1);
    FUZZ_REQUIRE(lastError == 0);

    OpenFile(kFile, FileMode::Input, 1);
    for (const auto& line : lines) {
        for (const Written& w : line) {
            if (const auto* text = std::get_if<std::string>(&w)) {
                FUZZ_REQUIRE(ReadField(1, FieldKind::Text).text == *text);
            } else if (const auto* whole = std::get_if<long long>(&w)) {
                FUZZ_REQUIRE(ReadField(1, FieldKind::Number).number == static_cast<double>(*whole));
            } else {
                double value = std::get<double>(w);
                double read = ReadField(1, FieldKind::Number).number;
                // Half a unit of the seventh significant digit, and the spacing of the smallest doubles.
                FUZZ_REQUIRE(std::fabs(read - value) <= std::fabs(value) * 5.000001e-7 + 1e-320);
            }
            FUZZ_REQUIRE(lastError == 0);
        }
    }
    FUZZ_REQUIRE(EndOfFile(1));
    CloseFile(1);
}

}  // namespace
}  // namespace tarvelin

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    Prepare();
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        ReadAnyFile(in);
    } else {
        RoundTrip(in);
    }
    return 0;
}
