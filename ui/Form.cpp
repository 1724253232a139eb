#include "Form.h"

#include "Windows.h"

using namespace tarvin;

Form::Form(Windows& windows) : QDialog(windows.mainWindow), w(windows) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void ExecOpener::open(Form& form) { form.exec(); }
