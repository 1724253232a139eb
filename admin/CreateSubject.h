// SPDX-License-Identifier: GPL-3.0-or-later
// Creating a subject, or overwriting one of the same name after a question:
// its name, categories and base level, with all its rights in the matrix
// withdrawn.
#pragma once

#include "ui/Form.h"

namespace tarvin {
struct Store;
}
class Recorder;
class MessageBoxes;

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class RadioGroup;

class CreateSubjectWindow : public Form {
    Q_OBJECT
public:
    CreateSubjectWindow(tarvin::Store& store, Recorder& recorder, MessageBoxes& boxes, QWidget* mainWindow);

    QLabel* Label2;
    QLabel* Label1;
    QComboBox* cbName;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    RadioGroup* RadioGroup1;
    QPushButton* Apply;
    QPushButton* Back;

public slots:
    void FormShow() override;

private slots:
    void cbNameChange();
    void ApplyClick();
    void BackClick();

private:
    void showDefaults();
    tarvin::Store& store_;
    Recorder& recorder_;
    MessageBoxes& boxes_;
};
