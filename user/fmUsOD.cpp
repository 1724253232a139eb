#include "fmUsOD.h"

namespace tarvin {

TFormUsOtD::TFormUsOtD(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormUsOtD"));
    setWindowTitle(QStringLiteral("Режим работы пользователя"));
}

}  // namespace tarvin
