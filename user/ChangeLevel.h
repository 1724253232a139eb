// SPDX-License-Identifier: GPL-3.0-or-later
// Changing the current subject's current level within its clearance, as far
// as its current accesses allow.
#pragma once

#include "ui/Form.h"

class QLabel;
class QPushButton;

class RadioGroup;

class ChangeLevelWindow : public Form {
    Q_OBJECT
public:
    explicit ChangeLevelWindow(Windows& w);

    QLabel* Label1;
    RadioGroup* rgTekLev;
    QPushButton* Button1;
    QPushButton* Button2;

public slots:
    void FormShow() override;

private slots:
    void Button1Click();
    void Button2Click();
};
