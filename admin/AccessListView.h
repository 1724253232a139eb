// SPDX-License-Identifier: GPL-3.0-or-later
// The current-access list as text, one access per line; it changes nothing.
#pragma once

#include "ui/Form.h"

namespace tarvin {
struct Store;
}

class QLabel;
class QPlainTextEdit;
class QPushButton;

class AccessListWindow : public Form {
    Q_OBJECT
public:
    AccessListWindow(const tarvin::Store& store, QWidget* mainWindow);

    QLabel* Label1;
    QPlainTextEdit* mTekDostup;
    QPushButton* Button1;

public slots:
    void FormShow() override;

private slots:
    void Button1Click();

private:
    const tarvin::Store& store_;
};
