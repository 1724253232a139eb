#include "fmADS.h"

namespace tarvin {

TFormAdDS::TFormAdDS(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormAdDS"));
    setWindowTitle(QStringLiteral("Режим работы администратора: "));
}

}  // namespace tarvin
