#include "Form.h"

#include "Unit1.h"
#include "Windows.h"

using namespace tarvin;

Form::Form(Windows& windows) : QDialog(windows.Tarvin.get()), w(windows) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void ExecOpener::open(Form& form) { form.exec(); }
