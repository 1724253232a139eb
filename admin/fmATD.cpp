/*
 * Gives the window for the list of current accesses its name and title.
 */
#include "fmATD.h"

namespace tarvin {

TFormAdTD::TFormAdTD(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormAdTD"));
    setWindowTitle(QStringLiteral("Режим работы администратора"));
}

}  // namespace tarvin
