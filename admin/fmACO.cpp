/*
 * Gives the window for creating an object its name and title.
 */
#include "fmACO.h"

namespace tarvin {

TFormAdCO::TFormAdCO(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormAdCO"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));
}

}  // namespace tarvin
