// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Language.h"

#include <cstdlib>
#include <string_view>

namespace tarvin {

bool RussianLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        return std::string_view(value).substr(0, 2) == "ru";
    }
    return false;
}

}  // namespace tarvin
