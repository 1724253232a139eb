// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Language.h"

#include <string_view>

#include "store/Platform.h"

namespace tarvin {

// Compares the language text's first two characters, case-sensitively: "ru_RU.UTF-8" gives true,
// an empty text false.
bool RussianLocale() { return std::string_view(sys::UserLanguage()).substr(0, 2) == "ru"; }

}  // namespace tarvin
