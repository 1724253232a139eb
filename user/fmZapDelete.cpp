/*
 * Gives a Form its object name and a title ending in a colon.
 */
#include "fmZapDelete.h"

namespace tarvin {

TZaprosOnDelete::TZaprosOnDelete(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("ZaprosOnDelete"));
    setWindowTitle(QStringLiteral("Режим работы пользователя:"));
}

}  // namespace tarvin
