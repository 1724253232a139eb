// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QWidget* boxParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// Window-modal to its parent: the box blocks the window that asked and, as
// that window's own modality does, the windows under it, but not the windows
// of their own beside them. A box with no window to belong to (before the
// login window is up) blocks the whole program, as it always did.
void setModality(QMessageBox& box) {
    box.setWindowModality(box.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
}

void showOk(QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::NoButton, boxParent());
    box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole);
    setModality(box);
    box.exec();
}

}  // namespace

void QtMessageBoxes::error(const QString& text) {
    if (ended_) return;
    showOk(QMessageBox::Critical, QStringLiteral("Ошибка"), text);
}

void QtMessageBoxes::warning(const QString& text) {
    if (ended_) return;
    showOk(QMessageBox::Warning, QStringLiteral("Предупреждение"), text);
}

void QtMessageBoxes::information(const QString& text) {
    if (ended_) return;
    showOk(QMessageBox::Information, QStringLiteral("Сообщение"), text);
}

Answer QtMessageBoxes::askYesNo(const QString& text) {
    if (ended_) return Answer::Closed;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Предупреждение"), text, QMessageBox::NoButton,
                    boxParent());
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    // Every question asks before something is deleted or overwritten: Enter
    // answers No, as Escape and the close box do, and only a deliberate "Да"
    // goes ahead.
    box.setDefaultButton(no);
    setModality(box);
    box.exec();
    // A box that the end of the session closed has no button clicked: that
    // is Closed, never Yes.
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    return Answer::Closed;
}
