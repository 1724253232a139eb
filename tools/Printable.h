// SPDX-License-Identifier: GPL-3.0-or-later
// Texts as a terminal may show them, with standard C++ alone: the tool's small
// front prints journal lines through the same rule as the tool.
#pragma once

#include <string>
#include <string_view>

namespace tarvin {

// A text as a terminal may show it: control characters (C0, DEL, C1) and
// bytes that are not UTF-8 written as \xHH, the rest as it is.
std::string Printable(std::string_view text);
// The same, appended to `out`.
void AppendPrintable(std::string& out, std::string_view text);

}  // namespace tarvin
