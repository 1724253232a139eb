// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Names.h"

#include <QComboBox>
#include <QLineEdit>

using tarvin::fitsStore;

QValidator::State NameValidator::validate(QString& input, int&) const {
    return fitsStore(input) ? Acceptable : Invalid;
}

void setupNameBox(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: the text is exactly what the user typed or chose.
    box->setCompleter(nullptr);
    box->setValidator(new NameValidator(box));
}

void setupNameEdit(QLineEdit* edit) { edit->setValidator(new NameValidator(edit)); }
