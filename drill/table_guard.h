// SPDX-License-Identifier: GPL-3.0-or-later
// A guarded index into the drill's 1-based tables: an index outside a table is
// a failing step (error 9) that the installed handler skips.
#pragma once

#include <cstddef>

#include "console/console.h"

namespace tarvelin::drill {

constexpr int kSubscriptOutOfRange = 9;

// True when `index` names a used slot (1 to size - 1) of a table of `size`;
// otherwise raises error 9 and, once the handler has resumed, returns false.
inline bool InTable(std::size_t size, long index) {
    if (index >= 1 && static_cast<std::size_t>(index) < size) return true;
    RaiseError(kSubscriptOutOfRange);
    return false;
}

}  // namespace tarvelin::drill
