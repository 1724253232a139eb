// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Form.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QMenuBar>
#include <QShortcut>
#include <QSpacerItem>

#include "ui/Keyboard.h"

int captionWidth(const QString& caption) {
    // The window manager draws the title bar in a font of its own, most often
    // bold; the application's title-bar font is the nearest guess. Beside the
    // text the bar holds the window's icon, up to three buttons and its edges.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + 6 * metrics.height();
}

Form::Form(QWidget* mainWindow) : QDialog(mainWindow) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The live view and the journal open from inside every dialog too, where
    // the main window's menu cannot be reached: a dialog is modal, and the
    // menu's shortcuts are the main window's alone.
    if (mainWindow == nullptr) return;
    for (const QMenuBar* menu : mainWindow->findChildren<QMenuBar*>()) {
        for (QAction* action : menu->actions()) {
            if (action->shortcut().isEmpty()) continue;
            auto* shortcut = new QShortcut(action->shortcut(), this);
            connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
        }
    }
}

void Form::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // Items a window filled in since its last showing get theirs too.
        giveMnemonics(this);
        nameControls(this);
        fitCaption();
        focusFirstField();
    }
    QDialog::setVisible(visible);
}

void Form::fitCaption() {
    // A strut in the window's own layout, so that a layout that fixes the
    // window's size takes the caption's width into account too.
    auto* box = qobject_cast<QBoxLayout*>(layout());
    if (box == nullptr) return;
    const int width = captionWidth(windowTitle());
    if (captionStrut_ == nullptr) {
        captionStrut_ = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        box->addItem(captionStrut_);
    } else if (captionStrut_->sizeHint().width() != width) {
        captionStrut_->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        box->invalidate();
    }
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

void ExecOpener::open(Form& form) {
    // Modal to the login window and the dialogs under it, as an application
    // modal dialog would be, yet not to the live view and the journal window,
    // which are windows of their own: a teacher scrolls and zooms them while a
    // student works in a dialog.
    form.setWindowModality(Qt::WindowModal);
    form.exec();
}
