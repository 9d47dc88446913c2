// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of comma-separated values as RFC 4180 writes them: a field with a comma,
// a double quote or a line break in double quotes, its quotes doubled; every
// row ended by CR LF.
#pragma once

#include <string>
#include <vector>

namespace tarvelin {

std::string CsvRow(const std::vector<std::string>& fields);

}  // namespace tarvelin
