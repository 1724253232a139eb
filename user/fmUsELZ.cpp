#include "fmUsELZ.h"

namespace tarvin {

TFormUsEdLZ::TFormUsEdLZ(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormUsEdLZ"));
    setWindowTitle(QStringLiteral("Режим работы администратора"));
}

}  // namespace tarvin
