#include "fmUsMenu.h"

namespace tarvin {

TFormUser::TFormUser(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("FormUser"));
    setWindowTitle(QStringLiteral("Режим работы пользователя:"));
}

}  // namespace tarvin
