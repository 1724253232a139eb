// SPDX-License-Identifier: GPL-3.0-or-later
// A subject's request to create a child of an object it currently writes to.
#pragma once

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
class QLineEdit;
class QPushButton;

class RadioGroup;

class CreateRequestWindow : public Form {
    Q_OBJECT
public:
    // The store, session, recorder and boxes are kept as references, so they must outlive the
    // window.
    CreateRequestWindow(tarvin::Store& store, const Session& session, Recorder& recorder, MessageBoxes& boxes,
                        QWidget* mainWindow);

    QLabel* Label2;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label3;
    QComboBox* cbDadObj;
    RadioGroup* RadioGroup1;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QPushButton* Apply;
    QPushButton* Back;

public slots:
    void FormShow() override;

private slots:
    void ApplyClick();
    void BackClick();

private:
    // Runs at each showing and again after a request that gets past the two early refusals, since
    // a new object may then be offered as a parent.
    void fillParents();
    tarvin::Store& store_;
    // Asked for the subject at each request; the window keeps no copy of it.
    const Session& session_;
    Recorder& recorder_;
    MessageBoxes& boxes_;
};
