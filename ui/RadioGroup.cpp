// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RadioGroup.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/Keyboard.h"

RadioGroup::RadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {
    group_->setExclusive(true);
    // Qt itself moves the Tab stop only when the user changes the selection.
    connect(group_, &QButtonGroup::buttonToggled, this, &RadioGroup::followSelection);
}

void RadioGroup::setItems(const QStringList& items) {
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(QStringLiteral("item%1").arg(i));
        group_->addButton(b, i);
        layout_->addWidget(b);
    }
    // New buttons join the window's Tab order at its end; they belong where
    // the group stands. setTabOrder() moves only widgets that take the focus,
    // so the box takes it for that moment.
    const Qt::FocusPolicy own = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget* previous = this;
    for (QAbstractButton* b : group_->buttons()) {
        QWidget::setTabOrder(previous, b);
        previous = b;
    }
    setFocusPolicy(own);
}

QStringList RadioGroup::items() const {
    QStringList out;
    for (QAbstractButton* b : group_->buttons()) out << withoutMnemonic(b->text());
    return out;
}

int RadioGroup::count() const { return static_cast<int>(group_->buttons().size()); }

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
        return;
    }
    // Nothing selected: an exclusive group will not uncheck its last button.
    if (QAbstractButton* b = group_->checkedButton()) {
        group_->setExclusive(false);
        b->setChecked(false);
        group_->setExclusive(true);
    }
}

void RadioGroup::followSelection() {
    QAbstractButton* chosen = group_->checkedButton();
    for (QAbstractButton* b : group_->buttons()) {
        const Qt::FocusPolicy policy = b->focusPolicy();
        b->setFocusPolicy(chosen == nullptr || b == chosen ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                           : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
    // The window's focus widget, also while the window is hidden: it gets the
    // focus back when the window is shown again.
    const QWidget* focus = window()->focusWidget();
    if (chosen != nullptr && focus != nullptr && focus != chosen && isAncestorOf(focus)) chosen->setFocus();
}
