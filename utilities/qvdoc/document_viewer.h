// SPDX-License-Identifier: GPL-3.0-or-later
// The paged reader of qv-doc.exe: a title bar, 23 rows of the document and a key
// bar, on the active page.
#pragma once

#include <vector>

#include "utilities/qvdoc/document.h"

namespace tarvelin {

constexpr int kViewRows = 23;  // rows 2 to 24

// Shows the lines from the top and moves through them by the keys (Up, Down,
// PgUp, PgDn, Home, End) until Esc or q; the last view stays on the screen.
void ViewDocument(const std::vector<DocumentLine>& lines);

}  // namespace tarvelin
