#include "Unit3.h"

namespace tarvin {

TFormAdmin::TFormAdmin(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormAdmin"));
    setWindowTitle(QStringLiteral("Режим работы администратора"));
}

}  // namespace tarvin
