// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QShortcut>
#include <QSpacerItem>

#include "ui/Keyboard.h"
#include "ui/Windows.h"

using namespace tarvin;

int captionWidth(const QString& caption) {
    // The window manager draws the title bar in a font of its own, most often
    // bold; the application's title-bar font is the nearest guess. Beside the
    // text the bar holds the window's icon, up to three buttons and its edges.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + 6 * metrics.height();
}

Form::Form(Windows& windows) : QDialog(windows.mainWindow), w(windows) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The live view and the journal open from inside every dialog too, where
    // the login window's menu cannot be reached.
    const std::pair<QKeySequence, std::function<void()> Windows::*> views[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_M), &Windows::openModel},
        {QKeySequence(Qt::CTRL | Qt::Key_J), &Windows::openJournal},
    };
    for (const auto& view : views) {
        auto* shortcut = new QShortcut(view.first, this);
        connect(shortcut, &QShortcut::activated, this, [this, open = view.second] {
            if (w.*open) (w.*open)();
        });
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
