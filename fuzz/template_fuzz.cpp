// SPDX-License-Identifier: GPL-3.0-or-later
// Number templates: any template with any values (texts, whole numbers, any
// double, NaN and the infinities too) formats and prints without fault; with no
// values it prints its own text up to the first field.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>

#include "fuzz/fuzz_support.h"
#include "operation.h"
#include "screen_internal.h"

namespace tarvelin {
namespace {

// The text PrintWithTemplate would print, as one operation.
std::string TemplateText(std::string_view pattern, std::initializer_list<Value> values) {
    return RunOperation([&] { return FormatTemplate(pattern, values); });
}

Value AnyValue(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: return Value(in.ConsumeRandomLengthString(40));
        case 1: return Value(in.ConsumeIntegral<long long>());
        default: return Value(std::bit_cast<double>(in.ConsumeIntegral<uint64_t>()));
    }
}

}  // namespace
}  // namespace tarvelin

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    AttachFuzzMachine();
    FuzzedDataProvider in(data, size);
    std::string pattern = in.ConsumeRandomLengthString(160);
    int count = in.ConsumeIntegralInRange(0, 3);
    Value a = AnyValue(in), b = AnyValue(in), c = AnyValue(in);

    std::string alone = TemplateText(pattern, {});
    FUZZ_REQUIRE(pattern.starts_with(alone));
    Locate(1, 1);
    switch (count) {
        case 0: PrintWithTemplate(pattern, {}, LineEnd::Yes); break;
        case 1:
            TemplateText(pattern, {a});
            PrintWithTemplate(pattern, {a}, LineEnd::Yes);
            break;
        case 2:
            TemplateText(pattern, {a, b});
            PrintWithTemplate(pattern, {a, b}, LineEnd::Yes);
            break;
        default:
            TemplateText(pattern, {a, b, c});
            PrintWithTemplate(pattern, {a, b, c}, LineEnd::Yes);
            break;
    }
    return 0;
}
