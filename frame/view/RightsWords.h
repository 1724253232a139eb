// SPDX-License-Identifier: GPL-3.0-or-later
// The live view's words for rights and where they came from.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "store/Chains.h"

namespace modelview {

// A name of the store in guillemets.
QString quoted(const std::string& storeName);
// Where held rights came from, the letters of one grantor together:
// "rw — администратор, c — от «Петров»".
QString grantsText(const std::vector<tarvin::HeldRight>& held);
// Each right's name, by its number less one.
extern const char* const RightNames[tarvin::RightCount];

}  // namespace modelview
