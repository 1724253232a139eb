// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Tr.h"

namespace tarvin {

void LoadToolTranslation(QTranslator& translator) {
    if (!RussianLocale()) return;
    // Beside the program in the build tree, then where an install put them:
    // under the program's own prefix first (its folder is the private one the
    // front starts it from), so that a tree moved elsewhere still finds its
    // texts.
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& dir : {here, here + QStringLiteral("/" TARVIN_TRANSLATIONS_FROM_PROGRAM),
                               QStringLiteral(TARVIN_TRANSLATIONS)})
        if (translator.load(QStringLiteral("tarvin-store_ru"), dir)) {
            QCoreApplication::installTranslator(&translator);
            return;
        }
}

}  // namespace tarvin
