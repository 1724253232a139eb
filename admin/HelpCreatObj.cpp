#include "HelpCreatObj.h"

namespace tarvin {

THelp_Create_Obj::THelp_Create_Obj(Windows& windows) : Form(windows) {
    setObjectName(QStringLiteral("Help_Create_Obj"));
    setWindowTitle(QStringLiteral("Помощь"));
}

}  // namespace tarvin
