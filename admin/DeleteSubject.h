// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting a subject: its slot becomes free; its rights in the matrix and its
// current accesses stay where they are.
#pragma once

#include "ui/Form.h"

namespace tarvin {
struct Store;
}
class Recorder;
class MessageBoxes;

class QComboBox;
class QLabel;
class QPushButton;

class DeleteSubjectWindow : public Form {
    Q_OBJECT
public:
    DeleteSubjectWindow(tarvin::Store& store, Recorder& recorder, MessageBoxes& boxes, QWidget* mainWindow);

    QLabel* Label2;
    QLabel* Label1;
    QComboBox* cbName;
    QPushButton* Button1;
    QPushButton* Button2;

public slots:
    void FormShow() override;

private slots:
    void Button1Click();
    void Button2Click();

private:
    tarvin::Store& store_;
    Recorder& recorder_;
    MessageBoxes& boxes_;
};
