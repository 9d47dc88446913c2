// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the programs print them: the plain format (sign, digits, a real to
// seven significant digits) and templates with number and text fields.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console_state.h"
#include "operation.h"
#include "screen_internal.h"

namespace tarvelin {
namespace {

constexpr int kSignificantDigits = 7;

// Digits of a whole magnitude, however large.
std::string WholeDigits(double magnitude) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    return buffer;
}

// A real magnitude to seven significant digits: fixed when that takes no more
// than seven digits, else scaled ("1.234568E+07", "3.333333E-02").
std::string RealDigits(double magnitude) {
    if (std::isinf(magnitude)) return "Inf";
    if (std::isnan(magnitude)) return "NaN";
    if (magnitude == 0) return "0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, magnitude);
    // buffer: d.dddddde[+-]xx
    std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, kSignificantDigits - 1);
    int exponent = std::atoi(buffer + kSignificantDigits + 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int count = static_cast<int>(digits.size());
    int placesAfterPoint = std::max(0, count - 1 - exponent);
    if (exponent < kSignificantDigits && placesAfterPoint <= kSignificantDigits) {
        if (exponent < 0) return "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        if (count <= exponent + 1) return digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
        return digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
    std::string mantissa = digits.substr(0, 1);
    if (count > 1) mantissa += "." + digits.substr(1);
    char scale[16];
    std::snprintf(scale, sizeof scale, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + scale;
}

// "#" positions with "," inside: the value rounded (halves to even) and
// right-aligned; "%" and the whole number when it does not fit.
std::string NumberField(const Value& value, int width, bool groupThousands) {
    if (value.isText || !std::isfinite(value.number.value)) Fail(kIllegalFunctionCall);
    double rounded = std::nearbyint(value.number.value);
    std::string digits = WholeDigits(std::fabs(rounded));
    if (groupThousands) {
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    }
    std::string text = (rounded < 0 ? "-" : "") + digits;
    if (static_cast<int>(text.size()) > width) return "%" + text;
    return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

std::string TextField(const Value& value, size_t width) {
    if (!value.isText) Fail(kIllegalFunctionCall);
    std::string text = value.text.substr(0, width);
    text.resize(width, ' ');
    return text;
}

// The length of a number field starting at `at` ("#" then "#" and ","; a comma
// after the last "#" is not part of it); 0 where none starts.
size_t NumberFieldLength(std::string_view pattern, size_t at) {
    if (pattern[at] != '#') return 0;
    size_t end = at;
    for (size_t i = at; i < pattern.size() && (pattern[i] == '#' || pattern[i] == ','); ++i) {
        if (pattern[i] == '#') end = i + 1;
    }
    return end - at;
}

// The length of a text field ("\", blanks, "\") starting at `at`; 0 where none starts.
size_t TextFieldLength(std::string_view pattern, size_t at) {
    if (pattern[at] != '\\') return 0;
    size_t i = at + 1;
    while (i < pattern.size() && pattern[i] == ' ') ++i;
    return i < pattern.size() && pattern[i] == '\\' ? i + 1 - at : 0;
}

bool HasField(std::string_view pattern) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (NumberFieldLength(pattern, i) > 0 || TextFieldLength(pattern, i) > 0) return true;
    }
    return false;
}

}  // namespace

std::string FormatNumber(const Number& number) {
    double v = number.value;
    std::string sign = v < 0 ? "-" : " ";
    return sign + (number.isInteger ? WholeDigits(std::fabs(v)) : RealDigits(std::fabs(v)));
}

// Values are taken in order; the template starts over while values remain and
// output stops at the first field that has no value left.
std::string FormatTemplate(std::string_view pattern, std::initializer_list<Value> values) {
    bool hasField = HasField(pattern);
    if (!hasField && values.size() > 0) Fail(kIllegalFunctionCall);
    std::string out;
    const Value* next = values.begin();
    do {
        for (size_t i = 0; i < pattern.size();) {
            size_t number = NumberFieldLength(pattern, i);
            size_t text = TextFieldLength(pattern, i);
            if (number == 0 && text == 0) {
                out += pattern[i++];
                continue;
            }
            if (next == values.end()) return out;
            if (number > 0) {
                std::string_view field = pattern.substr(i, number);
                out += NumberField(*next, static_cast<int>(number), field.find(',') != std::string_view::npos);
                i += number;
            } else {
                out += TextField(*next, text);
                i += text;
            }
            ++next;
        }
    } while (hasField && next != values.end());
    return out;
}

std::string NumberText(Number number) {
    return RunOperation([&] { return FormatNumber(number); });
}

}  // namespace tarvelin
