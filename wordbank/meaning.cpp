// SPDX-License-Identifier: GPL-3.0-or-later
// Picking one meaning of a definitions text.
#include "wordbank/meaning.h"

#include <cmath>
#include <vector>

#include "console/console.h"

namespace tarvelin {

// Notes where the separators stand, draws a meaning's number and copies the stretch between its
// neighbouring separators. A text without separators comes back whole, and the generator is not
// reseeded.
std::string PickMeaningEvenly(std::string_view definitions) {
    std::vector<size_t> separators;
    for (size_t i = 0; i < definitions.size(); ++i) {
        if (definitions[i] == '|') separators.push_back(i);
    }
    if (separators.empty()) return std::string(definitions);

    SeedRandom(SecondsSinceMidnight());
    const size_t meanings = separators.size() + 1;
    const size_t r = static_cast<size_t>(std::trunc(RandomUnit() * static_cast<double>(meanings))) + 1;

    // In "a|b|c" the separators are at 1 and 3; r = 2 gives from = 2 and to = 3, which is "b".
    size_t from = r == 1 ? 0 : separators[r - 2] + 1;
    size_t to = r == meanings ? definitions.size() : separators[r - 1];
    return std::string(definitions.substr(from, to - from));
}

}  // namespace tarvelin
