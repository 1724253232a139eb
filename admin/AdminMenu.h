// SPDX-License-Identifier: GPL-3.0-or-later
// The administrator menu: one radio list of the seven operations; "Применить"
// opens the chosen operation's window modally, "Назад" refills the login list
// and returns to the login window.
#pragma once

#include "ui/Form.h"

class QPushButton;

class RadioGroup;

class AdminMenu : public Form {
    Q_OBJECT
public:
    explicit AdminMenu(Windows& w);

    RadioGroup* AdminOption;
    QPushButton* Apply;
    QPushButton* Back;

private slots:
    void ApplyClick();
    void BackClick();
};
