// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Tr.h"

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

void LoadToolTranslation(QTranslator& translator) {
    if (!RussianLocale()) return;
    // Beside the program in the build tree, then where an install put them:
    // under the program's own prefix first, so that a tree moved elsewhere
    // still finds its texts.
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& dir :
         {here, here + QStringLiteral("/../share/tarvin/translations"), QStringLiteral(TARVIN_TRANSLATIONS)})
        if (translator.load(QStringLiteral("tarvin-store_ru"), dir)) {
            QCoreApplication::installTranslator(&translator);
            return;
        }
}

}  // namespace tarvin
