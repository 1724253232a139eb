// SPDX-License-Identifier: GPL-3.0-or-later
// Changing the current subject's current level within its clearance, as far
// as its current accesses allow.
#pragma once

#include "ui/Form.h"

namespace tarvin {
struct Store;
}
class Session;
class Recorder;
class MessageBoxes;

class QLabel;
class QPushButton;

class RadioGroup;

class ChangeLevelWindow : public Form {
    Q_OBJECT
public:
    ChangeLevelWindow(tarvin::Store& store, Session& session, Recorder& recorder, MessageBoxes& boxes,
                      QWidget* mainWindow);

    QLabel* Label1;
    RadioGroup* rgTekLev;
    QPushButton* Button1;
    QPushButton* Button2;

public slots:
    void FormShow() override;

private slots:
    void Button1Click();
    void Button2Click();

private:
    tarvin::Store& store_;
    Session& session_;
    Recorder& recorder_;
    MessageBoxes& boxes_;
};
