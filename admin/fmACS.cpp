#include "fmACS.h"

namespace tarvin {

TFormAdCS::TFormAdCS(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormAdCS"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));
}

}  // namespace tarvin
