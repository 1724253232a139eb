// SPDX-License-Identifier: GPL-3.0-or-later
// The help text of the object creation window.
#pragma once

#include "ui/Form.h"

class QPlainTextEdit;
class QPushButton;

class CreateObjectHelp : public Form {
    Q_OBJECT
public:
    explicit CreateObjectHelp(QWidget* mainWindow);

    QPlainTextEdit* Memo1;
    QPushButton* Button1;

private slots:
    void Button1Click();
};
