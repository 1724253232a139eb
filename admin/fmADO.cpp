/*
 * Gives the window for deleting an object its name and title.
 */
#include "fmADO.h"

namespace tarvin {

TFormAdDO::TFormAdDO(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormAdDO"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));
}

}  // namespace tarvin
