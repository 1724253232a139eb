// SPDX-License-Identifier: GPL-3.0-or-later
// Name boxes that take only what the store can hold. The conversion itself
// (toStore, fromStore, fitsStore) is the store's own, in Cp1251.h.
#pragma once

#include <QString>
#include <QValidator>

#include "store/Cp1251.h"

class QComboBox;
class QLineEdit;

// Refuses a character that Windows-1251 cannot hold as it is typed.
class NameValidator final : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// An editable name box as every window wants it: the typed text is never added
// to the list, and only characters the store can hold are accepted.
void setupNameBox(QComboBox* box);
void setupNameEdit(QLineEdit* edit);
