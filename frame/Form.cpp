#include "Form.h"

#include "Unit1.h"
#include "Windows.h"

using namespace tarvin;

Form::Form(Windows& windows) : QDialog(windows.Tarvin.get()), w(windows) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void Form::setVisible(bool visible) {
    if (visible && !isVisible()) focusFirstField();
    QDialog::setVisible(visible);
}

void Form::focusFirstField() {
    // The first control in the Tab order: a name box, or the selected item of
    // a radio group, the only item of a group that Tab reaches; in a window
    // without either, its text or its first button.
    for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->focusProxy() == nullptr && next->isEnabled() &&
            next->isVisibleTo(this)) {
            next->setFocus();
            return;
        }
    }
}

void ExecOpener::open(Form& form) { form.exec(); }
