// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/history_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarvelin {
namespace {

struct Fields {
    std::vector<std::string> values;
    // Empty when the whole line was split; otherwise the values gathered before the open quote are
    // incomplete and ReadHistoryText drops the line.
    std::string problem;
};

// The field rules of the drill's reader: blanks before a field skipped; a
// quoted field runs to the next quote, the rest up to the comma passed over;
// any other field runs to the next comma.
Fields SplitLine(std::string_view line) {
    Fields fields;
    size_t at = 0;
    while (true) {
        while (at < line.size() && line[at] == ' ') ++at;
        std::string value;
        if (at < line.size() && line[at] == '"') {
            const size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos) {
                fields.problem = "a quote is not closed";
                return fields;
            }
            value = std::string(line.substr(at + 1, close - at - 1));
            // The search starts at the closing quote, so a comma inside the quotes does not split
            // the text, and whatever stands between quote and comma is lost: "ab"xy,3 gives ab and
            // 3.
            at = line.find(',', close);
        } else {
            const size_t comma = line.find(',', at);
            value = std::string(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
            at = comma;
        }
        fields.values.push_back(std::move(value));
        // Only a missing comma ends the line, so a comma at the very end still yields one more,
        // empty field, and an empty line yields a single empty field.
        if (at == std::string_view::npos) return fields;
        ++at;
    }
}

// SplitLine skips blanks only before a field, so those after a number are cut here. The conversion
// must then use up the rest: "12 " passes, while "1.5", "12x" and an empty field fail. A number
// out of range may already be in `value` when this returns false, so it counts only after true.
bool Number(const std::string& text, long low, long high, long& value) {
    size_t end = text.find_last_not_of(' ');
    const std::string_view digits(text.data(), end == std::string::npos ? 0 : end + 1);
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && ptr == digits.data() + digits.size() && !digits.empty() && value >= low &&
           value <= high;
}

}  // namespace

HistoryText ReadHistoryText(std::string_view text) {
    HistoryText history;
    int lineNumber = 0;
    for (size_t at = 0; at < text.size();) {
        ++lineNumber;
        size_t end = text.find('\n', at);
        const bool cutShort = end == std::string_view::npos;
        if (cutShort) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Without a final line feed this lands one past the text's size, which ends the loop;
        // after a final line feed it equals the size, so no empty last line is counted.
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto damaged = [&](std::string why) {
            history.damagedLine = lineNumber;
            history.damage = std::move(why);
        };
        if (line.find('\0') != std::string_view::npos) {
            damaged("it holds NUL bytes");
            break;
        }
        const Fields fields = SplitLine(line);
        if (!fields.problem.empty()) {
            damaged(fields.problem);
            break;
        }
        // An empty line has one field and so ends the reading here as well; fields beyond the
        // eighth are ignored.
        if (fields.values.size() < 8) {
            damaged("it is cut short");
            break;
        }
        StoredDrill drill{fields.values[0], fields.values[1], fields.values[2]};
        // The lower bounds are written as minus the maximum minus 1, giving -32768 for the short
        // fields, and the long one does not overflow where `long` has 32 bits.
        constexpr long kShort = std::numeric_limits<int16_t>::max();
        constexpr long kLong = std::numeric_limits<int32_t>::max();
        const bool numbers = Number(fields.values[3], -kShort - 1, kShort, drill.words) &&
                             Number(fields.values[4], -kShort - 1, kShort, drill.choices) &&
                             Number(fields.values[5], -kShort - 1, kShort, drill.readingSpeedWpm) &&
                             Number(fields.values[6], -kLong - 1, kLong, drill.perfectScore) &&
                             Number(fields.values[7], -kShort - 1, kShort, drill.score);
        if (!numbers) {
            damaged("a number is missing or out of range");
            break;
        }
        history.drills.push_back(std::move(drill));
    }
    return history;
}

long DrillPercentage(const StoredDrill& drill) {
    // This also keeps the division below from a zero or negative divisor.
    if (drill.perfectScore <= 0) return -1;
    // Halves round away from zero: 37 of 40 is 92.5 and gives 93. The result is not held to 0 to
    // 100.
    return std::lround(100.0 * static_cast<double>(drill.score) / static_cast<double>(drill.perfectScore));
}

std::string IsoDate(const std::string& date) {
    const auto digits = [&](size_t at) { return std::isdigit(static_cast<unsigned char>(date[at])) != 0; };
    // The length is tested first because `digits` indexes the text unchecked.
    if (date.size() != 8 || date[2] != '-' || date[5] != '-' || !digits(0) || !digits(1) || !digits(3) || !digits(4) ||
        !digits(6) || !digits(7)) {
        return date;
    }
    // The decade digit alone decides: "03-09-98" becomes "1998-03-09", and a year 69 becomes 2069.
    const std::string century = date[6] >= '7' ? "19" : "20";
    return century + date.substr(6, 2) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
}

}  // namespace tarvelin
