/*
 * Gives the window for changing access rights its name and title.
 */
#include "fmAEMD.h"

namespace tarvin {

TFormAdEMD::TFormAdEMD(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormAdEMD"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));
}

}  // namespace tarvin
