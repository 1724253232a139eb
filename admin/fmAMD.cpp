#include "fmAMD.h"

namespace tarvin {

TFormAdMD::TFormAdMD(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormAdMD"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));
}

}  // namespace tarvin
