// SPDX-License-Identifier: GPL-3.0-or-later
// How the live view shares a view's width among its columns.
#pragma once

#include <vector>

namespace modelview {

// The columns' widths of a table or a tree `available` wide. `want` is what
// each column needs for its widest cell and its title, `least` the least it
// may give way to (its title's start and an ellipsis), `whole` the columns
// that never give way: the names a reader looks for, and the columns the
// reader set the width of. The others give way first, the widest of them
// first; what still does not fit scrolls sideways, and a view with room to
// spare gives it to its last column.
std::vector<int> spread(const std::vector<int>& want, const std::vector<int>& least,
                        const std::vector<bool>& whole, int available);

}  // namespace modelview
