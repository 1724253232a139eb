// SPDX-License-Identifier: GPL-3.0-or-later
// The administrator menu: one radio list of the seven operations; "Применить"
// opens the chosen operation's window modally, "Назад" returns to the login
// window, whose list is refilled first.
#pragma once

#include "ui/Form.h"

class Opener;

class QPushButton;

class RadioGroup;

class AdminMenu : public Form {
    Q_OBJECT
public:
    AdminMenu(Opener& opener, QWidget* mainWindow);

    RadioGroup* AdminOption;
    QPushButton* Apply;
    QPushButton* Back;

signals:
    // "Назад", before the window closes: subjects created or deleted here
    // appear in, or leave, the login list.
    void leaving();

private slots:
    void ApplyClick();
    void BackClick();

private:
    Opener& opener_;
};
