// SPDX-License-Identifier: GPL-3.0-or-later
// The moment `tarvin-store journal --since` takes, with standard C++ alone, so
// that the tool's small front reads it as the tool does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvin {

// A moment as the teacher types it, YYYY-MM-DD, YYYY-MM-DD HH:MM or
// YYYY-MM-DD HH:MM:SS ('T' for the blank too), in the journal's own form
// "YYYY-MM-DD HH:MM:SS", the missing parts 0; nothing for another text or a
// day or hour that does not exist.
std::optional<std::string> JournalTime(std::string_view text);

}  // namespace tarvin
