#include "fmUsCnPr.h"

namespace tarvin {

TFormUsCP::TFormUsCP(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormUsCP"));
    setWindowTitle(QStringLiteral("Режим работы пользователя"));
}

}  // namespace tarvin
