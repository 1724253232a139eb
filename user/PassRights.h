// SPDX-License-Identifier: GPL-3.0-or-later
// Passing the rights on an object the current subject controls to another
// subject, and withdrawing them down the chain of passes. Opened by the
// workspace's control gate.
#pragma once

#include "ui/Controls.h"
#include "ui/Form.h"

namespace tarvin {
struct Store;
}
class Session;
class Recorder;
class MessageBoxes;

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class RadioGroup;

class PassRightsWindow : public Form, public RightBoxMembers {
    Q_OBJECT
public:
    PassRightsWindow(tarvin::Store& store, const Session& session, Recorder& recorder, MessageBoxes& boxes,
                     QWidget* mainWindow);

    // The object every operation of the window acts on, found at its showing; 0 for none.
    int windowObject() const { return obj_; }

    QLabel* lObject;  // the object acted on, and what a tick means in the chosen mode
    QLabel* Label1;
    QComboBox* cbNamSub;
    RadioGroup* rgType;
    QGroupBox* gbPrava;
    QPushButton* Back;
    QPushButton* Apply;

public slots:
    void FormShow() override;

private slots:
    void cbNamSubChange();
    void ApplyClick();
    void BackClick();

private:
    void showMeaning();

    int obj_ = 0;
    tarvin::Store& store_;
    const Session& session_;
    Recorder& recorder_;
    MessageBoxes& boxes_;
};
