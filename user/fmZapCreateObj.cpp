/*
 * Gives a Form its object name and title, adding no widgets.
 */
#include "fmZapCreateObj.h"

namespace tarvin {

TZaprosonCreate::TZaprosonCreate(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("ZaprosonCreate"));
    setWindowTitle(QStringLiteral("Режим работы пользователя"));
}

}  // namespace tarvin
