// SPDX-License-Identifier: GPL-3.0-or-later
// For the store's own operations only: changes that do not tell the change
// signal, so that an operation built on them tells once, at its end, when the
// tables are whole again.
#pragma once

#include <string_view>

namespace tarvin {

struct Store;

// RecordAccess without the signal.
bool RecordAccessQuietly(Store& s, std::string_view obj, std::string_view sub, char mode);

}  // namespace tarvin
