// SPDX-License-Identifier: GPL-3.0-or-later
// A radio group: a titled box of radio buttons whose items can be replaced at
// run time and whose selected index can be read and set.
//
// The keyboard treats the group as one field: Tab reaches only the selected
// item, and the arrow keys move the selection. Whoever changes the selection,
// the user or the program, the item that Tab reaches and the focus within the
// group follow it, so the focus ring never rests on an item that is not chosen.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QVBoxLayout;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString& title, QWidget* parent = nullptr);

    // Replaces the items; nothing is selected afterwards.
    void setItems(const QStringList& items);
    // The items' texts as drawn, without a mnemonic's &.
    QStringList items() const;
    int count() const;
    // The selected item, or -1 when none is.
    int itemIndex() const;
    // Selects item `index`; an index outside the items selects nothing.
    void setItemIndex(int index);

private:
    // Tab reaches the selected item only, every item when none is selected;
    // when the focus is inside the group it moves to the selected item.
    void followSelection();

    QButtonGroup* group_;
    QVBoxLayout* layout_;
};
